#pragma once
// The spine of the tool: start-up steps and shutdown in their fixed order. The windows call these steps from
// their FormCreate, FormShow and FormDestroy; the CLI calls the same steps without windows.
#include "app/TConstLangV.h"
#include "app/TConstVar.h"
#include "app/TGlobalVar.h"
#include "app/TKoltVar.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace lu::app {

struct Holders {
    std::unique_ptr<TConstVar> constVar;
    std::unique_ptr<TConstLangV> constLang;
    std::unique_ptr<TGlobalVar> globalVar;
    std::unique_ptr<TKoltVar> koltVar;
};
Holders &holders();

namespace startup {
// Step 3: when the first marker exists, ask "Ener DMode?" and "Ener Factory Mode?" (no title).
void askDebugQuestions();
// Step 4: the holder objects, in order.
void createHolders(const QStringList &arguments);
// Steps 6 to 11 (FormCreate without the window): start lines, both libraries, language switch, debug language.
void formCreate(const QStringList &arguments);
// Steps 13 to 19 and the data part of step 20 (FormShow before the window's texts).
void formShowData();
// Step 21: the library settings, in order.
void passLibrarySettings();
// Step 24: the port library check; returns the message to show (empty when none).
QString portLibraryCheck();
// FormDestroy: holders in reverse order, object list, both libraries.
void shutdown();

// What start-up found missing or unreadable, in English (the language file may be the missing piece): the language
// file or its section, the model list. A missing Option.ini is none of them (its fallback is specified). The window
// shows them in one warning box titled kProblemsTitle, the CLI prints them as warnings; neither stops.
QStringList problems();
inline constexpr const char *kProblemsTitle = "Label Utility: start-up warning";

// Step 13's file names and the folders of step 14.
QString protocolFilePath();
QString mapFilePath();
QString modelListFilePath();
} // namespace startup

} // namespace lu::app
