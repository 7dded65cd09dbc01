// entity_dialogs.h — the modal "Select Entity" and "Entity Properties" dialogs and the
// colour chooser they use.
#pragma once

#include <QColor>
#include <QDialog>
#include <QRgb>

#include "document/map_document.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

// Control ids of the two dialogs; each control's objectName is its id in decimal.
enum EntityDialogControl {
    IDC_SELECT_LIST = 1024,
    IDC_ENTITY_ID = 1013,
    IDC_ENTITY_NAME = 1014,
    IDC_ENTITY_X = 1015,
    IDC_ENTITY_Y = 1024,
    IDC_ENTITY_Z = 1016,
    IDC_ENTITY_RED = 1017,
    IDC_ENTITY_GREEN = 1018,
    IDC_ENTITY_BLUE = 1019,
    IDC_ENTITY_INTENSITY = 1020,
    IDC_ENTITY_LIGHT = 1021,
    IDC_ENTITY_OK = 1022,
    IDC_ENTITY_CANCEL = 1023,
    IDC_ENTITY_COLOUR = 1026,
};

// The user's 16 custom colours, black at start, handed to every colour chooser and
// kept for the program's life.
extern QRgb CustomColours[16];

// Asks the user for a colour, starting at initial. Returns false when cancelled.
typedef bool (*ColourChooserFn)(QWidget* owner, const QColor& initial, QColor* chosen);
// The system colour chooser with CustomColours.
bool ChooseColourWithDialog(QWidget* owner, const QColor& initial, QColor* chosen);
// Replaces the chooser (tests answer it themselves); returns the previous one.
ColourChooserFn SetColourChooser(ColourChooserFn chooser);

// Lists the entities by name; returns the chosen index, or -1 when cancelled.
int ChooseEntity();
// Runs Entity Properties for entity i; on OK the top view is repainted. Returns true on OK.
bool EditEntity(int i);
// Runs the Entity Properties dialog in add mode for a new entity at (x, z).
void AddEntityAt(int x, int z);

class SelectEntityDialog : public QDialog {
    Q_OBJECT
public:
    explicit SelectEntityDialog(QWidget* parent = nullptr);
    int chosen = -1;  // the entity index handed back on OK

private:
    void Ok();
    QListWidget* list_;
};

class EntityPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // adding: a new entity at (x, z) and the editing height; otherwise entity `index`.
    EntityPropertiesDialog(bool adding, int index, int x, int z, QWidget* parent = nullptr);

    void ShowEntity(const Entity& record);
    void ReadEntityFields(Entity& record) const;
    // Validates the fields and writes the table; false (with a message) leaves it as it was.
    bool StoreEntity();

protected:
    // Escape and the close box do nothing: only "OK" and "Cancel" end this dialog.
    void reject() override {}

private:
    QLineEdit* AddField(int id, const char* label, int labelX, int x, int y);
    void EnableLightFields(bool enabled);
    void ChooseColour();
    void Ok();

    bool adding_;
    Entity working_;  // the record the dialog opened with
    QLineEdit* fields_[14] = {};  // by id - 1013
    QCheckBox* light_;
};
