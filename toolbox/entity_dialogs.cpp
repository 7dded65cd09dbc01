// entity_dialogs.cpp — choosing, adding, editing and copying entities through the
// "Select Entity" and "Entity Properties" dialogs.
#include "toolbox/entity_dialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "base/host.h"
#include "document/entities.h"
#include "ui/bitmaps.h"
#include "ui/dialog_units.h"
#include "ui/view_host.h"

// ChooseColourWithDialog writes this back after every run, on Cancel as well, so colours the user
// edits are kept.
QRgb CustomColours[16] = {};

namespace {

// ChooseColour always calls through this pointer. SetColourChooser swaps it.
ColourChooserFn colourChooser = ChooseColourWithDialog;

// Names are stored as single bytes; the dialog shows and reads them as Latin-1.
QString NameText(const Entity& e) { return QString::fromLatin1(e.name, (int)qstrnlen(e.name, sizeof e.name)); }

// The first 127 characters of a field, as the bytes the number readers take.
QByteArray FieldBytes(const QLineEdit* field) {
    // The text is cut to ENTITY_FIELD_MAX_CHARS characters before it is converted to Latin-1
    // bytes.
    return field->text().left(ENTITY_FIELD_MAX_CHARS).toLatin1();
}

// A colour component 0..1 as the byte the colour chooser starts from: times 255,
// truncated, low eight bits.
int ComponentByte(float component) {
    // Examples: 0.5 gives 127.5 and then 127, and 1.0 gives 255. 1.5 gives 382, and 382 & 0xFF is
    // 126. -0.1 gives -25, which masks to 231.
    float scaled = component * 255.0f;
    // Keeping the value far inside the int range makes the float-to-int conversion on the next
    // line defined.
    if (!(scaled > -1e9f && scaled < 1e9f)) scaled = 0.0f;  // NaN or far outside the range
    return (int)scaled & 0xFF;
}

// Repaints the top view at once, when there is one.
void RepaintTopView() {
    UpdateViews(VIEW_TOP, VIEWS_NOW);
}

// The id is stored as the button's objectName in decimal, the geometry is given in dialog units,
// and the dialog is the parent.
QPushButton* AddButton(QDialog* dialog, const QSize& base, int id, const char* text, int x, int y, int w,
                       int h) {
    auto* button = new QPushButton(QString::fromLatin1(text), dialog);
    button->setObjectName(QString::number(id));
    button->setGeometry(DialogRect(base, x, y, w, h));
    return button;
}

}  // namespace

bool ChooseColourWithDialog(QWidget* owner, const QColor& initial, QColor* chosen) {
    // The shared custom colours are loaded into QColorDialog's static set before it opens and read
    // back after it closes.
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, QColor(CustomColours[i]));
    QColorDialog dialog(initial, owner);
    bool confirmed = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < 16; ++i) CustomColours[i] = QColorDialog::customColor(i).rgb();
    // *chosen is written only when the dialog is accepted.
    if (confirmed) *chosen = dialog.selectedColor();
    return confirmed;
}

ColourChooserFn SetColourChooser(ColourChooserFn chooser) {
    ColourChooserFn previous = colourChooser;
    // A null chooser puts the system dialog back. The old pointer is returned so a caller can
    // restore it.
    colourChooser = chooser ? chooser : ChooseColourWithDialog;
    return previous;
}

// --- Select Entity ---

SelectEntityDialog::SelectEntityDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Select Entity");
    setFont(DialogFont());
    QSize base = DialogBaseUnits(font());
    setFixedSize(DialogRect(base, 0, 0, 219, 226).size());

    list_ = new QListWidget(this);
    list_->setObjectName(QString::number(IDC_SELECT_LIST));
    list_->setGeometry(DialogRect(base, 7, 7, 130, 212));
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // List position = entity index.
    for (int i = 0; i < doc.numEntities; ++i) list_->addItem(NameText(doc.entities[i]));
    // The first row is preselected, so OK works at once whenever there are entities.
    if (list_->count() > 0) list_->setCurrentRow(0);

    QPushButton* ok = AddButton(this, base, 1, "OK", 143, 7, 69, 14);
    QPushButton* cancel = AddButton(this, base, 2, "Cancel", 143, 24, 69, 14);
    ok->setDefault(true);
    AddPicture(this, OpenGlLogoBitmap(), DialogRect(base, 143, 185, 0, 0).topLeft());
    connect(ok, &QPushButton::clicked, this, &SelectEntityDialog::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    CentreOnFrame(this);
}

void SelectEntityDialog::Ok() {
    int row = list_->currentRow();
    // With no current row or no selected item, a message is shown and the dialog stays open.
    if (row < 0 || list_->selectedItems().isEmpty()) {
        HostMessageBox("No Entity Selected.  Please select an entity from the list provided",
                       "Duh!!! Stupid user problemette encountered !", true, ICON_WARNING);
        return;
    }
    // The list row is the entity index, because the list was filled in table order.
    chosen = row;
    accept();
}

int ChooseEntity() {
    SelectEntityDialog dialog(DialogOwner());
    if (dialog.exec() != QDialog::Accepted) return -1;
    // An index outside the current table is treated like Cancel.
    if (dialog.chosen < 0 || dialog.chosen >= doc.numEntities) return -1;
    return dialog.chosen;
}

// --- Entity Properties ---

EntityPropertiesDialog::EntityPropertiesDialog(bool adding, int index, int x, int z, QWidget* parent)
    : QDialog(parent), adding_(adding), working_{} {
    setWindowTitle("Entity Properties");
    setFont(DialogFont());
    QSize base = DialogBaseUnits(font());
    setFixedSize(DialogRect(base, 0, 0, 290, 246).size());

    auto* common = new QGroupBox("Common Properties", this);
    common->setGeometry(DialogRect(base, 7, 7, 196, 104));
    auto* lightGroup = new QGroupBox("Light Source Properties", this);
    lightGroup->setGeometry(DialogRect(base, 7, 115, 196, 124));

    // Tab order follows creation order.
    AddField(IDC_ENTITY_ID, "ID", 15, 94, 24)->setReadOnly(true);
    AddField(IDC_ENTITY_NAME, "Name/Description", 15, 94, 40);
    AddField(IDC_ENTITY_X, "X Position", 15, 94, 56);
    AddField(IDC_ENTITY_Y, "Y Position", 15, 94, 73);
    AddField(IDC_ENTITY_Z, "Z Position", 15, 94, 90);

    light_ = new QCheckBox("Light Source Enabled", this);
    light_->setObjectName(QString::number(IDC_ENTITY_LIGHT));
    light_->setGeometry(DialogRect(base, 23, 133, 90, 10));
    // clicked fires only on user action, not on setChecked. For that reason ShowEntity calls
    // EnableLightFields itself.
    connect(light_, &QCheckBox::clicked, this, [this](bool checked) { EnableLightFields(checked); });
    QPushButton* colour = AddButton(this, base, IDC_ENTITY_COLOUR, "Choose Colour...", 119, 130, 71, 13);
    connect(colour, &QPushButton::clicked, this, &EntityPropertiesDialog::ChooseColour);

    AddField(IDC_ENTITY_RED, "Red Value", 23, 95, 158);
    AddField(IDC_ENTITY_GREEN, "Green Value", 23, 95, 176);
    AddField(IDC_ENTITY_BLUE, "Blue Value", 23, 95, 194);
    AddField(IDC_ENTITY_INTENSITY, "Light Intensity", 23, 95, 212);

    QPushButton* ok = AddButton(this, base, IDC_ENTITY_OK, "OK", 223, 20, 50, 14);
    QPushButton* cancel = AddButton(this, base, IDC_ENTITY_CANCEL, "Cancel", 223, 39, 50, 14);
    // OK is the default button; a focused button takes Enter itself (Cancel cancels).
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &EntityPropertiesDialog::Ok);
    // Cancel calls done directly, because reject() is overridden to do nothing.
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    AddPicture(this, OpenGlLogoBitmap(), DialogRect(base, 214, 205, 0, 0).topLeft());

    // For a new entity the id is the next slot, doc.numEntities, and the position is (x, editing
    // height, z). Every other field stays zero from working_{}.
    if (adding) {
        working_.id = doc.numEntities;
        working_.x = (float)x;
        working_.y = (float)doc.workPlane.y;
        working_.z = (float)z;
    } else if (index >= 0 && index < doc.numEntities) {
        // When not adding and index is out of range, working_ stays all zero.
        working_ = doc.entities[index];
        // The id box names the slot OK writes. A map from elsewhere may hold an id that
        // is not the entity's place in the table; the edited entity is the one written.
        working_.id = index;
    }
    ShowEntity(working_);
    // fields_ is indexed by id - IDC_ENTITY_ID. IDC_ENTITY_Y, 1024, lands in slot 11, inside the
    // 14 slots.
    fields_[IDC_ENTITY_NAME - IDC_ENTITY_ID]->setFocus();
    CentreOnFrame(this);
}

// The label spans from labelX to 4 dialog units left of the field, and setBuddy ties it to the
// field.
QLineEdit* EntityPropertiesDialog::AddField(int id, const char* label, int labelX, int x, int y) {
    QSize base = DialogBaseUnits(font());
    auto* text = new QLabel(QString::fromLatin1(label), this);
    text->setGeometry(DialogRect(base, labelX, y + 2, x - labelX - 4, 8));
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::number(id));
    field->setGeometry(DialogRect(base, x, y, 83, 12));
    text->setBuddy(field);
    fields_[id - IDC_ENTITY_ID] = field;
    return field;
}

void EntityPropertiesDialog::EnableLightFields(bool enabled) {
    for (int id : {IDC_ENTITY_RED, IDC_ENTITY_GREEN, IDC_ENTITY_BLUE, IDC_ENTITY_INTENSITY})
        fields_[id - IDC_ENTITY_ID]->setEnabled(enabled);
}

void EntityPropertiesDialog::ShowEntity(const Entity& e) {
    // Each value goes back to its box by the same id - IDC_ENTITY_ID index.
    auto set = [this](int id, const QString& text) { fields_[id - IDC_ENTITY_ID]->setText(text); };
    set(IDC_ENTITY_ID, QString::asprintf("%d", e.id));
    set(IDC_ENTITY_NAME, NameText(e));
    set(IDC_ENTITY_X, QString::asprintf("%.2f", e.x));
    set(IDC_ENTITY_Y, QString::asprintf("%.2f", e.y));
    set(IDC_ENTITY_Z, QString::asprintf("%.2f", e.z));
    set(IDC_ENTITY_RED, QString::asprintf("%.4f", e.red));
    set(IDC_ENTITY_GREEN, QString::asprintf("%.4f", e.green));
    set(IDC_ENTITY_BLUE, QString::asprintf("%.4f", e.blue));
    set(IDC_ENTITY_INTENSITY, QString::asprintf("%.4f", e.intensity));
    // Only exactly 1 counts as enabled; any other value shows the box unchecked and the light
    // fields disabled.
    light_->setChecked(e.lightEnabled == 1);
    EnableLightFields(e.lightEnabled == 1);
}

void EntityPropertiesDialog::ReadEntityFields(Entity& e) const {
    auto real = [this](int id) { return ParseLeadingReal(FieldBytes(fields_[id - IDC_ENTITY_ID]).constData()); };
    // fields_[0] is the read-only ID box, so the id written back is the one ShowEntity put there.
    e.id = ParseLeadingInteger(FieldBytes(fields_[0]).constData());
    SetEntityName(e, FieldBytes(fields_[IDC_ENTITY_NAME - IDC_ENTITY_ID]).constData());
    e.x = real(IDC_ENTITY_X);
    e.y = real(IDC_ENTITY_Y);
    e.z = real(IDC_ENTITY_Z);
    e.lightEnabled = light_->isChecked() ? 1 : 0;
    e.red = real(IDC_ENTITY_RED);
    e.green = real(IDC_ENTITY_GREEN);
    e.blue = real(IDC_ENTITY_BLUE);
    e.intensity = real(IDC_ENTITY_INTENSITY);
}

// The record is built fresh from the fields. StoreEntityRecord's result decides whether OK closes
// the dialog.
bool EntityPropertiesDialog::StoreEntity() {
    Entity record{};
    ReadEntityFields(record);
    return StoreEntityRecord(record, adding_);
}

void EntityPropertiesDialog::ChooseColour() {
    // The starting colour: the record the dialog opened with, as bytes.
    QColor initial(ComponentByte(working_.red), ComponentByte(working_.green), ComponentByte(working_.blue));
    QColor chosen;
    if (!colourChooser(this, initial, &chosen)) return;
    // The other fields are read back first, so typed values survive the redisplay. Then the light
    // is forced on, the colour is set from the choice over 255, and the intensity is set to 1.
    // Example: 255, 128, 0 shows as 1.0000, 0.5020, 0.0000.
    Entity scratch{};
    ReadEntityFields(scratch);
    scratch.lightEnabled = 1;
    scratch.red = (float)chosen.red() / 255.0f;
    scratch.green = (float)chosen.green() / 255.0f;
    scratch.blue = (float)chosen.blue() / 255.0f;
    scratch.intensity = 1.0f;
    ShowEntity(scratch);
}

void EntityPropertiesDialog::Ok() {
    if (StoreEntity()) accept();  // on failure the dialog stays with the input intact
}

bool EditEntity(int i) {
    // An out-of-range index returns false without opening anything.
    if (i < 0 || i >= doc.numEntities) return false;
    EntityPropertiesDialog dialog(false, i, 0, 0, DialogOwner());
    if (dialog.exec() != QDialog::Accepted) return false;
    // The view is repainted only when the user pressed OK.
    RepaintTopView();
    return true;
}

void AddEntityAt(int x, int z) {
    // Nothing opens when EntityTableHasRoom returns false.
    if (!EntityTableHasRoom()) return;
    EntityPropertiesDialog dialog(true, -1, x, z, DialogOwner());
    if (dialog.exec() == QDialog::Accepted) RepaintTopView();
}
