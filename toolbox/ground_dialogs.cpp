// ground_dialogs.cpp — the dialogs of Edit > Ramp…, Stairs… and Set Corner Heights….
#include "toolbox/ground_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>

#include "base/host.h"
#include "document/block.h"
#include "document/ground_edits.h"
#include "document/map_document.h"
#include "document/selection.h"
#include "ui/view_host.h"

namespace {

// The range is the full int16_t span. Acceleration speeds the steps while an arrow is held.
QSpinBox* HeightBox(QWidget* parent, const char* name, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(INT16_MIN, INT16_MAX);
    box->setValue(value);
    box->setAccelerated(true);
    return box;
}

// OK and Cancel are wired straight to accept and reject.
QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The selected floor corners' mean height where a direction starts and where it ends.
void EndHeights(RampDirection d, int* start, int* end) {
    // For an x direction each corner's x is compared with the extent's x0/x1, and for a z
    // direction its z with z0/z1. Plus directions start at the low edge, minus directions at the
    // high edge. Each mean is truncated toward zero: start corners at -64 and -65 give -129 / 2 =
    // -64. An edge with no corners gives 0.
    const SelectionExtent e = SelectedFloorsExtent();
    long long sums[2] = {0, 0};
    int counts[2] = {0, 0};
    for (uint16_t v : SelectedFloorCorners()) {
        const MapVertex& c = doc.vertices[v];
        const int low = (d == RAMP_PLUS_X || d == RAMP_MINUS_X) ? e.x0 : e.z0;
        const int high = (d == RAMP_PLUS_X || d == RAMP_MINUS_X) ? e.x1 : e.z1;
        const int at = (d == RAMP_PLUS_X || d == RAMP_MINUS_X) ? c.x : c.z;
        const bool first = d == RAMP_PLUS_X || d == RAMP_PLUS_Z;
        // If the extent has zero length along the direction, a corner matches both edges and
        // counts toward both means.
        if (at == (first ? low : high)) sums[0] += c.y, ++counts[0];
        if (at == (first ? high : low)) sums[1] += c.y, ++counts[1];
    }
    *start = counts[0] ? static_cast<int>(sums[0] / counts[0]) : 0;
    *end = counts[1] ? static_cast<int>(sums[1] / counts[1]) : 0;
}

bool FloorsSelected() {
    // When nothing is selected, the user is told and no dialog opens.
    if (SelectedFloorsExtent().any) return true;
    HostMessageBox("Select the floor tiles to shape first.", "Shape Ground", true, ICON_INFORMATION);
    return false;
}

} // namespace

RampDialog::RampDialog(bool stairs, QWidget* parent) : QDialog(parent), stairs_(stairs) {
    setObjectName(stairs ? "stairsDialog" : "rampDialog");
    setWindowTitle(stairs ? "Stairs" : "Ramp");
    auto* form = new QFormLayout;
    from_ = HeightBox(this, "from", 0);
    // To starts at the editing height. From is filled in by FillFromSelection.
    to_ = HeightBox(this, "to", doc.workPlane.y);
    direction_ = new QComboBox(this);
    direction_->setObjectName("direction");
    direction_->addItems({"+x (east)", "-x (west)", "+z (south)", "-z (north)"});
    direction_->setCurrentIndex(DefaultRampDirection());
    form->addRow("&From height:", from_);
    form->addRow("&To height:", to_);
    form->addRow("&Direction:", direction_);
    // Only one of steps_ and stepsOf64_ is created here. The getters test their pointer, so each
    // works for either kind of dialog.
    if (stairs) {
        steps_ = new QSpinBox(this);
        steps_->setObjectName("steps");
        form->addRow("&Steps:", steps_);
    } else {
        stepsOf64_ = new QCheckBox("In steps of &64", this);
        stepsOf64_->setObjectName("stepsOf64");
        form->addRow(QString(), stepsOf64_);
    }
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel("Heights as the editing height counts them: smaller is higher.", this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
    // The first fill is called directly. After that, every direction change refills From and the
    // steps, overwriting what was typed.
    FillFromSelection();
    connect(direction_, &QComboBox::currentIndexChanged, this, [this] { FillFromSelection(); });
    // Typing starts in From; Tab goes on to To.
    setTabOrder(from_, to_);
    from_->setFocus();
    from_->selectAll();
}

// From is the height where the direction starts now; the steps default to one a tile.
void RampDialog::FillFromSelection() {
    int start = 0, end = 0;
    EndHeights(Direction(), &start, &end);
    from_->setValue(start);
    if (steps_) {
        const SelectionExtent e = SelectedFloorsExtent();
        // The length is the selection's tile count along the direction. Steps range from 1 to that
        // count, and stay at 1 when the count is 0.
        const int length = (Direction() == RAMP_PLUS_X || Direction() == RAMP_MINUS_X) ? e.tilesX : e.tilesZ;
        steps_->setRange(1, std::max(1, length));
        steps_->setValue(std::max(1, length));
    }
}

int RampDialog::From() const {
    return from_->value();
}
int RampDialog::To() const {
    return to_->value();
}
RampDirection RampDialog::Direction() const {
    // The combo's item order must match RampDirection. The clamp turns a -1 (no current item) into
    // 0.
    return static_cast<RampDirection>(std::clamp(direction_->currentIndex(), 0, 3));
}
bool RampDialog::StepsOf64() const {
    // The Ramp dialog alone has this box; Stairs always answers false.
    return stepsOf64_ && stepsOf64_->isChecked();
}
int RampDialog::Steps() const {
    // The Ramp dialog has no steps box and answers 1.
    return steps_ ? steps_->value() : 1;
}

CornerHeightsDialog::CornerHeightsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("cornerHeightsDialog");
    setWindowTitle("Set Corner Heights");
    // The one selected tile, if only one is (the core's Set Corner Heights takes the same).
    const std::vector<int> floors = SelectedFloors();
    int32_t x0 = 0, z0 = 0;
    // oneTile_ needs exactly one selected floor, and FloorTileCell must succeed, filling x0 and
    // z0.
    oneTile_ = floors.size() == 1 && FloorTileCell(doc.floors[floors[0]], &x0, &z0);
    auto* form = new QFormLayout;
    if (oneTile_) {
        const MapPolygon& p = doc.floors[floors[0]];
        int now[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const MapVertex& c = doc.vertices[p.vertexIndex[k]];
            // TileCornerAt puts each vertex in its compass slot, so the boxes follow the labels
            // whatever the polygon's vertex order.
            now[TileCornerAt(x0, z0, c.x, c.z)] = c.y;
        }
        const char* labels[4] = {
            "North-west (-x -z):", "North-east (+x -z):", "South-east (+x +z):", "South-west (-x +z):"};
        const char* names[4] = {"corner0", "corner1", "corner2", "corner3"};
        for (int k = 0; k < 4; ++k) {
            corners_[k] = HeightBox(this, names[k], now[k]);
            form->addRow(labels[k], corners_[k]);
        }
        corners_[0]->setFocus();
        corners_[0]->selectAll();
    } else {
        // Otherwise a single box, starting at the editing height, sets every corner.
        all_ = HeightBox(this, "allCorners", doc.workPlane.y);
        form->addRow("Every corner of the selection:", all_);
        all_->setFocus();
        all_->selectAll();
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
}

void CornerHeightsDialog::Heights(int heights[4]) const {
    for (int k = 0; k < 4; ++k)
        heights[k] = corners_[k] ? corners_[k]->value() : Height();
}

int CornerHeightsDialog::Height() const {
    // In one-tile mode the single height falls back to the north-west box.
    return all_ ? all_->value() : (corners_[0] ? corners_[0]->value() : 0);
}

bool RunRampDialog() {
    if (!FloorsSelected()) return false;
    RampDialog dialog(false, DialogOwner());
    CentreOnFrame(&dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    return EditRamp(dialog.From(), dialog.To(), dialog.Direction(), dialog.StepsOf64());
}

bool RunStairsDialog() {
    if (!FloorsSelected()) return false;
    RampDialog dialog(true, DialogOwner());
    CentreOnFrame(&dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    return EditStairs(dialog.From(), dialog.To(), dialog.Direction(), dialog.Steps());
}

bool RunCornerHeightsDialog() {
    if (!FloorsSelected()) return false;
    CornerHeightsDialog dialog(DialogOwner());
    CentreOnFrame(&dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Several tiles are flattened to one height. Only a single tile has its four corners set
    // separately.
    if (!dialog.OneTile()) return EditFlattenSelection(dialog.Height());
    int heights[4];
    dialog.Heights(heights);
    return EditSetTileCorners(heights);
}
