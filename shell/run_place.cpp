// run_place.cpp — this run's marker and autosave place, and the crashed run's autosave.
#include "shell/run_place.h"

#include <QFileInfo>
#include <QString>
#include <ctime>
#include <unistd.h>

#include "document/run_marker.h"
#include "shell/settings.h"

namespace {

RunSlot runSlot;         // this run's place (slot -1 before BeginRun or without one)
bool runBegun = false;   // BeginRun ran
bool offerFound = false; // `offer` holds what the crashed run left to recover
RecoveryOffer offer;

// ClaimRunSlot's preference: a crashed run whose autosave is of the map asked for.
bool CrashedOnMap(int slot, const std::string& crashedRun, void* context) {
    const std::string& map = *static_cast<const std::string*>(context);
    RecoveryOffer found;
    return FindRecovery(AutosaveSlotPath(AutosavePath(), slot), crashedRun, &found) &&
           SameMapFile(found.owner.map, map);
}

} // namespace

bool SameMapFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    const QFileInfo fa(QString::fromLocal8Bit(a.c_str())), fb(QString::fromLocal8Bit(b.c_str()));
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

void BeginRun(const std::string& map) {
    if (runBegun) return;
    runBegun = true;
    std::string wanted = map;
    runSlot = ClaimRunSlot(UserDataFolder(), RunId(), map.empty() ? nullptr : CrashedOnMap, &wanted);
    if (runSlot.slot < 0) return;
    offerFound = FindRecovery(RunAutosavePath(), runSlot.crashedRun, &offer);
}

void EndRun() {
    ReleaseRunSlot(runSlot);
    runBegun = false;
    offerFound = false;
}

const std::string& RunId() {
    static const std::string id =
        MakeRunId(static_cast<long>(getpid()), static_cast<long long>(std::time(nullptr)));
    return id;
}

std::string RunAutosavePath() {
    if (runSlot.slot >= 0) return AutosaveSlotPath(AutosavePath(), runSlot.slot);
    // Every place busy: a name of this process's own, so no running editor's autosave
    // is written over (process ids are far above the places' numbers).
    if (runBegun) return AutosaveSlotPath(AutosavePath(), static_cast<int>(getpid()));
    return AutosavePath();
}

bool TakeRecoveryOffer(RecoveryOffer* taken) {
    if (!offerFound) return false;
    offerFound = false;
    *taken = offer;
    return true;
}
