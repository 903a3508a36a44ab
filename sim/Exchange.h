#pragma once
#include "sim/FaultSet.h"
#include "sim/Session.h"

#include <QByteArray>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace lu::sim {

class Session;

// One frame from the tool and what the printer does about it: decoded fields, the faults that apply, the answer.
struct Exchange {
    QPointer<Session> session;
    QByteArray bytes;       // the frame as received
    QString kind;           // record kind and fault kind
    QStringList selectors;  // what --fault KIND:SELECTOR compares with
    QJsonObject fields;     // decoded fields of the frame
    QJsonObject outFields;  // decoded fields of the answer
    FaultOutcome faults;
    Answer answer;
    bool faultsMatched = false;
    FaultSet *faultSet = nullptr;

    // Names the exchange and looks up its faults; handlers call it once they know what the frame is and before
    // they act, because a refusal changes what they do.
    void classify(const QString &k, const QStringList &sel = {})
    {
        kind = k;
        selectors = sel;
        if (faultSet && !faultsMatched)
            faults = faultSet->match(kind, selectors);
        faultsMatched = true;
    }
    bool refused() const { return faults.refuse; }
};

} // namespace lu::sim
