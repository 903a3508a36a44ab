/*
 * Creates the settings windows beyond Pine and Juniper and connects their handlers to a session.
 * Each constructor builds the family's session and hands its ownership to SettingsWindow. A block
 * window finds its family description by its own window class name. Every change handler reports
 * one control name to the session and then redraws the form, so the session updates the form
 * before the controls are drawn again. The block windows move data both ways: SplitSetting fills
 * the form from the session's block, and ReplacePrintSetting builds a block from the form.
 */
#include "settings/T_frmParaSet_Families.h"
#include "settings/BlockFamilies.h"
#include "settings/Families.h"
#include "settings/NumberedKeySettings.h"
#include "settings/YewSettings.h"

namespace lu::settings {

namespace {
// The window class must be a name blockFamily knows; the macro-made classes pass "T_frmParaSet_"
// followed by their own name.
std::unique_ptr<SettingsSession> blockSession(const QString &windowClass, const SettingsContext &context)
{
    std::optional<BlockFamily> family = blockFamily(windowClass);
    Q_ASSERT(family);
    return std::make_unique<BlockFamilySettings>(std::move(*family), context);
}

// Session first, form second: showForm draws what changed() has left in the form.
void change(SettingsWindow &w, const char *control)
{
    w.session().changed(QLatin1String(control));
    w.showForm();
}
} // namespace

BlockFamilyWindow::BlockFamilyWindow(const QString &windowClass, const SettingsContext &context, QWidget *parent)
    : SettingsWindow(blockSession(windowClass, context), parent)
{
}

void BlockFamilyWindow::SplitSetting()
{
    auto &s = static_cast<BlockFamilySettings &>(session());
    decodeBlock(s.description(), s.block(), s.context(), s.form());
    // An empty control name reports the decode as a whole rather than one control, and it comes
    // after the decode so the session sees the decoded values.
    s.changed(QString());
    showForm();
}

comm::ParameterBlock BlockFamilyWindow::ReplacePrintSetting()
{
    auto &s = static_cast<BlockFamilySettings &>(session());
    // The reverse of SplitSetting's decode, using the same description and context.
    return encodeBlock(s.description(), s.form(), s.context(), s.block());
}

void BlockFamilyWindow::cmbDHCPChange() { change(*this, "cmbDHCP"); }

T_frmParaSet_Yew::T_frmParaSet_Yew(QWidget *parent) : T_frmParaSet_Yew(SettingsContext::current(), parent) {}
T_frmParaSet_Yew::T_frmParaSet_Yew(const SettingsContext &context, QWidget *parent)
    : SettingsWindow(std::make_unique<YewSettings>(context), parent)
{
}
void T_frmParaSet_Yew::cmbDHCPChange() { change(*this, "cmbDHCP"); }
void T_frmParaSet_Yew::cmbJudgePaperModeChange() { change(*this, "cmbJudgePaperMode"); }
void T_frmParaSet_Yew::cmbProtocolChange() { change(*this, "cmbProtocol"); }
void T_frmParaSet_Yew::cmbReleasePaperChange() { change(*this, "cmbReleasePaper"); }

T_frmParaSet_Sequoia::T_frmParaSet_Sequoia(QWidget *parent) : T_frmParaSet_Sequoia(SettingsContext::current(), parent) {}
T_frmParaSet_Sequoia::T_frmParaSet_Sequoia(const SettingsContext &context, QWidget *parent)
    : SettingsWindow(std::make_unique<SequoiaSettings>(context), parent)
{
}
void T_frmParaSet_Sequoia::cmbReleasePaperChange() { change(*this, "cmbReleasePaper"); }
void T_frmParaSet_Sequoia::txtPrintToStopExit() { CheckValue(QStringLiteral("txtPrintToStop")); }

T_frmParaSet_Oak::T_frmParaSet_Oak(QWidget *parent) : T_frmParaSet_Oak(SettingsContext::current(), parent) {}
T_frmParaSet_Oak::T_frmParaSet_Oak(const SettingsContext &context, QWidget *parent)
    : SettingsWindow(std::make_unique<OakSettings>(context), parent)
{
}
void T_frmParaSet_Oak::cmbReleasePaperChange() { change(*this, "cmbReleasePaper"); }

} // namespace lu::settings
