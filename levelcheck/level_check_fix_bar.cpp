// level_check_fix_bar.cpp — the quick fix buttons under the findings.
#include "levelcheck/level_check_fix_bar.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

#include "export/level_check_fix.h"

namespace {

// The buttons' texts for a kind; "" where there is no such button.
struct FixTexts {
    // The kind's own fix button text, where "" makes Offer show a plain "Fix".
    const char* fix;
    // The alternative fix's button text, where "" hides that button and disables it.
    const char* other;
};

// Kinds with no case of their own fall to the default: a video memory kind gets "Arrange Video
// Memory…" and any other kind gets "", so its button reads "Fix".
FixTexts TextsOf(LevelCheckKind kind) {
    switch (kind) {
    case CHECK_UNTEXTURED:
        return {"Texture with Current Texture", ""};
    case CHECK_TEXTURE_MISSING:
        return {"Replace Texture Everywhere…", "Select Polygons"};
    case CHECK_DUPLICATE_TILE:
        return {"Delete Copies but the First", ""};
    case CHECK_ENTITY_OFF_FLOORS:
        return {"Move onto the Nearest Floor", ""};
    case CHECK_LIGHT_REACHES_NOTHING:
        return {"Widen Its Reach", "Delete Light"};
    default:
        return {FixedByArranging(kind) ? "Arrange Video Memory…" : "", ""};
    }
}

// The button starts without text; Offer sets it each time a finding is chosen.
QPushButton* Button(const char* name, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setAutoDefault(false); // Return on the list chooses a finding, it does not fix
    return b;
}

} // namespace

// For these seven kinds, Offer hides "Fix all of this kind", and the window sends a click to
// arranging video memory instead of a quick fix.
bool FixedByArranging(LevelCheckKind kind) {
    switch (kind) {
    case CHECK_IMAGE_OVERLAP:
    case CHECK_IMAGE_ON_CLUT:
    case CHECK_CLUT_OVERLAP:
    case CHECK_PAGE_CROSSING:
    case CHECK_CLUT_ALIGNMENT:
    case CHECK_OUTSIDE_VIDEO_MEMORY:
    case CHECK_IN_DISPLAY_AREA:
        return true;
    default:
        return false;
    }
}

// The three buttons are made once and only their texts, visibility and enabled state change; the
// closing Offer(nullptr, 0) starts them disabled with their texts set.
LevelCheckFixBar::LevelCheckFixBar(QWidget* parent) : QWidget(parent) {
    setObjectName("fixBar");
    fix_ = Button("fixButton", this);
    other_ = Button("otherFixButton", this);
    all_ = Button("fixAllButton", this);
    all_->setText("Fix all of this kind");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(fix_);
    row->addWidget(other_);
    row->addWidget(all_);
    row->addStretch(1);
    // Each button emits its own (all, other) pair: the fix gives (false, false), the alternative
    // (false, true) and fix all (true, false).
    connect(fix_, &QPushButton::clicked, this, [this] { emit fixRequested(false, false); });
    connect(other_, &QPushButton::clicked, this, [this] { emit fixRequested(false, true); });
    connect(all_, &QPushButton::clicked, this, [this] { emit fixRequested(true, false); });
    Offer(nullptr, 0);
}

// A finding offers a fix when its kind has a quick fix or is mended by arranging; with no finding,
// every button is disabled.
void LevelCheckFixBar::Offer(const LevelCheckFinding* chosen, int ofKind) {
    const FixTexts texts = chosen ? TextsOf(chosen->kind) : FixTexts{"", ""};
    const bool fixable = chosen && (LevelCheckKindFixable(chosen->kind) || FixedByArranging(chosen->kind));
    fix_->setText(*texts.fix ? texts.fix : "Fix");
    fix_->setEnabled(fixable);
    fix_->setToolTip(chosen && !fixable ? "This kind of finding has no quick fix." : "");
    other_->setText(texts.other);
    other_->setVisible(*texts.other != 0);
    other_->setEnabled(*texts.other != 0);
    // Arranging mends every finding about video memory at once: no second button for it.
    all_->setVisible(!chosen || !FixedByArranging(chosen->kind));
    // Fix all needs a quick fix kind and at least one finding of it shown, so ofKind 0 leaves it
    // disabled.
    all_->setEnabled(chosen && LevelCheckKindFixable(chosen->kind) && ofKind > 0);
}

// Each menu entry clicks its button, so the menu and the buttons send the same fixRequested.
// Hidden or disabled buttons are left out, so a finding with no fix opens no menu.
void LevelCheckFixBar::ShowMenu(const QPoint& global) {
    QMenu menu(this);
    menu.setObjectName("fixMenu");
    for (QPushButton* b : {fix_, other_, all_})
        if (!b->isHidden() && b->isEnabled())
            connect(menu.addAction(b->text()), &QAction::triggered, b, &QPushButton::click);
    if (!menu.isEmpty()) menu.exec(global);
}
