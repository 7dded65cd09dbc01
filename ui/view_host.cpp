// view_host.cpp — forwarding the windows' requests to the installed implementation.
#include "ui/view_host.h"

#include <string>

namespace {
// The host is kept by pointer and not owned. It stays null until InstallViewHost, and while it is
// null every request below returns at once.
const ViewHost* installed = nullptr;
// Kept here rather than in the host, so StatusText answers even before a host is installed.
std::string statusText; // the status line's text
} // namespace

void InstallViewHost(const ViewHost* host) {
    installed = host;
}

void UpdateViews(unsigned bits, ViewsWhen when) {
    if (!installed || !installed->updateViews) return;
    // The combined mode becomes two host calls. VIEW_TITLE is removed from the queued call, so the
    // title is handled only once, by the immediate call.
    if (when == VIEWS_LATER_THEN_NOW) {
        installed->updateViews(bits & ~VIEW_TITLE, VIEWS_LATER);
        when = VIEWS_NOW;
    }
    installed->updateViews(bits, when);
}

void SetStatusText(const char* text) {
    statusText = text ? text : "";
    // The host gets the stored copy's buffer, which stays valid until the next SetStatusText.
    if (installed && installed->showStatusText) installed->showStatusText(statusText.c_str());
}

const char* StatusText() {
    return statusText.c_str();
}

QWidget* DialogOwner() {
    return installed && installed->dialogOwner ? installed->dialogOwner() : nullptr;
}

void CentreOnFrame(QWidget* dialog) {
    if (installed && installed->centreOnFrame) installed->centreOnFrame(dialog);
}

void ShowEditingHeight(int height) {
    if (installed && installed->showEditingHeight) installed->showEditingHeight(height);
}

void PlaceEntityAt(int x, int z) {
    if (installed && installed->placeEntityAt) installed->placeEntityAt(x, z);
}

void PointAtTopView() {
    if (installed && installed->pointAtTopView) installed->pointAtTopView();
}
