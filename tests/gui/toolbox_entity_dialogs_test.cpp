// toolbox_entity_dialogs_test.cpp — the Entity Properties dialog in add and edit mode,
// driven from a real top-view click and from the toolbox, with the colour chooser.
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "document/floors.h"
#include "document/lighting.h"
#include "document/map_document.h"
#include "shell/frame_views.h"
#include "tests/gui/toolbox_test_helpers.h"
#include "tests/support/recording_host.h"
#include "toolbox/entity_dialogs.h"
#include "toolbox/toolbox_dialog.h"
#include "topview/screen_to_world.h"
#include "topview/top_view_widget.h"
#include "ui/bitmaps.h"
#include "ui/dialog_units.h"

namespace {

// Controls are found by object name, which is the decimal form of their dialog control id, so
// every id passed here must name a QLineEdit in that dialog.
QLineEdit* Field(QWidget* d, int id) { return d->findChild<QLineEdit*>(QString::number(id)); }
QString Text(QWidget* d, int id) { return Field(d, id)->text(); }
// The click is delivered before Press returns, so the test can inspect the dialog's fields and
// visibility on the very next line.
void Press(QWidget* d, int id) { QTest::mouseClick(d->findChild<QPushButton*>(QString::number(id)), Qt::LeftButton); }
QCheckBox* LightBox(QWidget* d) { return d->findChild<QCheckBox*>(QString::number(IDC_ENTITY_LIGHT)); }
// Clearing first makes the typed text replace the old value instead of being inserted at the
// cursor. Typing through key events also applies any limit the field enforces.
void Type(QWidget* d, int id, const QString& text) {
    Field(d, id)->clear();
    QTest::keyClicks(Field(d, id), text);
}

// The colour chooser's stand-in: remembers the starting colour and answers `answer`.
QColor chooserStart;
// An invalid QColor, which is what init resets it to before each test, makes FakeChooser return
// false as if the user cancelled.
QColor chooserAnswer;
// Records the offered colour even when it answers no, so tests can check what the dialog passed
// in. It reports a choice only when chooserAnswer is valid.
bool FakeChooser(QWidget*, const QColor& initial, QColor* chosen) {
    chooserStart = initial;
    if (!chooserAnswer.isValid()) return false;
    *chosen = chooserAnswer;
    return true;
}

// These are the four light fields that the light check box enables and disables together.
const int kColourBoxes[] = {IDC_ENTITY_RED, IDC_ENTITY_GREEN, IDC_ENTITY_BLUE, IDC_ENTITY_INTENSITY};

}  // namespace

class EntityDialogsTest : public QObject {
    Q_OBJECT
    ScopedRecordingHost host;

    // Appends at index numEntities with an id equal to that index. qstrncpy keeps the name
    // terminated within the buffer. Lights added here have intensity 2 unless a test changes it.
    void AddLight(const char* name, float red, float green, float blue) {
        Entity& e = doc.entities[doc.numEntities];
        e = Entity{};
        e.id = doc.numEntities++;
        qstrncpy(e.name, name, sizeof e.name);
        e.lightEnabled = 1;
        e.red = red;
        e.green = green;
        e.blue = blue;
        e.intensity = 2;
    }

private slots:
    // Installed once for the whole run so that no test opens the real colour dialog.
    // systemChooserKeepsCustomColoursBetweenCalls switches to the real one and puts this back at
    // its end.
    void initTestCase() { SetColourChooser(FakeChooser); }
    // Runs before every test slot, so each test starts with an empty document, no recorded
    // messages, no pending placement and no chooser answer.
    void init() {
        ResetDocument();
        host.Clear();
        PlaceEntityPending = 0;
        chooserAnswer = QColor();
        chooserStart = QColor();
    }

    // Both dialogs show the OpenGL logo, 100 x 51 pixels, at its place in dialog units,
    // wholly inside the dialog.
    void bothDialogsShowTheLogo_data() {
        // The properties column picks which dialog is built: false builds SelectEntityDialog, true
        // builds EntityPropertiesDialog. The units column is the logo's top-left corner in dialog
        // units.
        QTest::addColumn<bool>("properties");
        QTest::addColumn<QPoint>("units");
        QTest::newRow("Select Entity") << false << QPoint(143, 185);
        QTest::newRow("Entity Properties") << true << QPoint(214, 205);
    }
    void bothDialogsShowTheLogo() {
        QFETCH(bool, properties);
        QFETCH(QPoint, units);
        std::unique_ptr<QDialog> dialog;
        if (properties)
            dialog = std::make_unique<EntityPropertiesDialog>(true, -1, 0, 0, nullptr);
        else
            dialog = std::make_unique<SelectEntityDialog>(nullptr);
        // Round-trips the bitmap through QPixmap so the reference has gone through the same
        // conversion as the label's pixmap before the two are compared.
        const QImage logo = QPixmap::fromImage(OpenGlLogoBitmap()).toImage();
        QCOMPARE(logo.size(), QSize(100, 51));
        const QLabel* found = nullptr;
        // Keeps the last label whose pixmap matches the logo. Labels without a pixmap are skipped.
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (!label->pixmap().isNull() && label->pixmap().toImage() == logo) found = label;
        QVERIFY(found);
        // Dialog units become pixels through the font's base units. With zero width and height
        // only the top-left of DialogRect is used, and the size comes from the bitmap, so the logo
        // is not scaled.
        const QSize base = DialogBaseUnits(dialog->font());
        QCOMPARE(found->geometry(), QRect(DialogRect(base, units.x(), units.y(), 0, 0).topLeft(), logo.size()));
        QVERIFY(dialog->rect().contains(found->geometry()));
    }

    void addFlowFromATopViewClick() {
        CreateToolbox(nullptr);
        QWidget* top = CreateTopView(nullptr);
        top->resize(512, 512);
        top->show();
        QVERIFY(QTest::qWaitForWindowExposed(top));
        // The work plane's height becomes the new entity's Y, which is why the Y field shows
        // -128.00.
        doc.workPlane.y = -128;
        const QPoint click(376, 316);
        int32_t wx, wz;
        // In a 512 x 512 view the click at (376, 316) maps to world (1200, -600). Checking this
        // first tells a projection failure apart from a dialog failure.
        ScreenToWorld(click.x(), click.y(), top->width(), top->height(), &wx, &wz);
        QCOMPARE(wx, 1200);
        QCOMPARE(wz, -600);

        // The toolbox's Add Entity button arms placement and moves the cursor to the view's
        // centre, (256, 256) of 512.
        QTest::mouseClick(qobject_cast<QPushButton*>(hToolboxDlg->Control(IDC_ADD_ENTITY)), Qt::LeftButton);
        QCOMPARE(PlaceEntityPending, 1);
        QCOMPARE(QCursor::pos(), top->mapToGlobal(QPoint(256, 256)));

        bool checked = false;
        // The callback is scheduled before the click that opens the dialog. That click blocks in
        // the dialog's own loop, and the callback runs there.
        WhenModal<EntityPropertiesDialog>([&checked](EntityPropertiesDialog* d) {
            QCOMPARE(d->windowTitle(), QString("Entity Properties"));
            QCOMPARE(Text(d, IDC_ENTITY_ID), QString("0"));
            QCOMPARE(Text(d, IDC_ENTITY_X), QString("1200.00"));
            QCOMPARE(Text(d, IDC_ENTITY_Y), QString("-128.00"));
            QCOMPARE(Text(d, IDC_ENTITY_Z), QString("-600.00"));
            QVERIFY(!LightBox(d)->isChecked());
            for (int id : kColourBoxes) {
                QVERIFY(!Field(d, id)->isEnabled());
                QCOMPARE(Text(d, id), QString("0.0000"));
            }
            // The name field has the dialog's focus (the window itself may not be active
            // yet on a display without a window manager).
            QCOMPARE(d->focusWidget(), Field(d, IDC_ENTITY_NAME));
            // Only the first 19 of these 25 characters reach the stored name.
            QTest::keyClicks(d->focusWidget(), "ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters
            checked = true;
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);  // OK is the default button
        });
        // This click uses up the pending placement and opens the dialog at the clicked world
        // point. After OK the flag is back at 0.
        QTest::mouseClick(top, Qt::LeftButton, {}, click);
        QVERIFY(checked);
        QCOMPARE(PlaceEntityPending, 0);
        QCOMPARE(doc.numEntities, 1);
        const Entity& e = doc.entities[0];
        QCOMPARE(QString(e.name), QString("ABCDEFGHIJKLMNOPQRS"));
        QCOMPARE(e.id, 0);
        QCOMPARE(e.x, 1200.0f);
        QCOMPARE(e.y, -128.0f);
        QCOMPARE(e.z, -600.0f);
        QCOMPARE(e.lightEnabled, 0);
        // The windows are deleted and the globals that point at them are cleared, so later code
        // cannot reach a deleted widget through hTopWnd, hToolboxDlg or hContourWnd.
        delete top;
        delete hToolboxDlg;
        hTopWnd = nullptr;
        hToolboxDlg = nullptr;
        hContourWnd = nullptr;
    }

    // The first OK has no name: it warns and keeps the dialog open with the typed text intact. The
    // second OK, with a name, is accepted.
    void emptyNameIsRefusedAndTheDialogStays() {
        bool stayed = false;
        WhenModal<EntityPropertiesDialog>([&stayed](EntityPropertiesDialog* d) {
            Type(d, IDC_ENTITY_X, "12abc");
            Type(d, IDC_ENTITY_Z, "abc");
            Press(d, IDC_ENTITY_OK);
            stayed = d->isVisible() && Text(d, IDC_ENTITY_X) == "12abc";
            Type(d, IDC_ENTITY_NAME, "Crate");
            Press(d, IDC_ENTITY_OK);
        });
        // The typed X and Z override the clicked point: "12abc" is read as 12 and "abc" as 0.
        AddEntityAt(600, 600);
        QVERIFY(stayed);
        // Exactly one message is recorded, because only the nameless OK warned.
        QCOMPARE(host.messages.size(), size_t(1));
        QCOMPARE(host.messages[0].text, std::string("You have not given this entity a name.. doofus!"));
        QCOMPARE(host.messages[0].caption, std::string("Stupid User Error"));
        QCOMPARE(host.messages[0].icon, ICON_WARNING);
        QCOMPARE(doc.numEntities, 1);
        QCOMPARE(doc.entities[0].x, 12.0f);  // the leading number only
        QCOMPARE(doc.entities[0].z, 0.0f);   // not a number: 0
    }

    // Neither Escape nor close() ends the dialog, and survived reads its visibility after both.
    // Only the Cancel button closes it, and it stores nothing.
    void cancelAddsNothingAndOnlyOkOrCancelEndIt() {
        bool survived = false;
        WhenModal<EntityPropertiesDialog>([&survived](EntityPropertiesDialog* d) {
            Type(d, IDC_ENTITY_NAME, "Ghost");
            QTest::keyClick(d, Qt::Key_Escape);
            d->close();
            survived = d->isVisible();
            Press(d, IDC_ENTITY_CANCEL);
        });
        AddEntityAt(0, 0);
        QVERIFY(survived);
        QCOMPARE(doc.numEntities, 0);
    }

    void chosenColourFillsTheLightFieldsAndCancelKeepsTheEntity() {
        AddLight("Lamp", 0.5f, 0.25f, 0.0f);
        doc.entities[0].intensity = 3;
        const Entity before = doc.entities[0];
        // Choosing pure red fills R, G and B with the components divided by 255 (1, 0, 0) and sets
        // intensity to 1. It also checks the light box and enables the fields, even though the box
        // was cleared just before.
        chooserAnswer = QColor(255, 0, 0);
        bool shown = false;
        WhenModal<EntityPropertiesDialog>([&shown](EntityPropertiesDialog* d) {
            LightBox(d)->setChecked(false);
            Press(d, IDC_ENTITY_COLOUR);
            QCOMPARE(Text(d, IDC_ENTITY_RED), QString("1.0000"));
            QCOMPARE(Text(d, IDC_ENTITY_GREEN), QString("0.0000"));
            QCOMPARE(Text(d, IDC_ENTITY_BLUE), QString("0.0000"));
            QCOMPARE(Text(d, IDC_ENTITY_INTENSITY), QString("1.0000"));
            QVERIFY(LightBox(d)->isChecked());
            for (int id : kColourBoxes) QVERIFY(Field(d, id)->isEnabled());
            shown = true;
            Press(d, IDC_ENTITY_CANCEL);
        });
        // EditEntity returns false on Cancel, and the entity is left byte for byte as it was.
        QVERIFY(!EditEntity(0));
        QVERIFY(shown);
        // Each component times 255, truncated: 0.5 gives 127.5 and so 127, 0.25 gives 63.75 and so
        // 63, 0 stays 0. Intensity 3 plays no part in the colour offered.
        QCOMPARE(chooserStart, QColor(127, 63, 0));  // the entity's colour as truncated bytes
        QCOMPARE(memcmp(&doc.entities[0], &before, sizeof before), 0);

        // The same with OK stores the chosen colour at intensity 1.
        WhenModal<EntityPropertiesDialog>([](EntityPropertiesDialog* d) {
            Press(d, IDC_ENTITY_COLOUR);
            Press(d, IDC_ENTITY_OK);
        });
        // chooserAnswer is still red, so this pass stores red with intensity 1 and keeps the name
        // and the light flag.
        QVERIFY(EditEntity(0));
        QCOMPARE(doc.numEntities, 1);
        QCOMPARE(doc.entities[0].red, 1.0f);
        QCOMPARE(doc.entities[0].green, 0.0f);
        QCOMPARE(doc.entities[0].intensity, 1.0f);
        QCOMPARE(doc.entities[0].lightEnabled, 1);
        QCOMPARE(QString(doc.entities[0].name), QString("Lamp"));
    }

    // Enter on a focused push button presses that button, as in any dialog; only from
    // the fields does it press OK. Otherwise Enter on Cancel would store the entity.
    void enterPressesTheFocusedButton() {
        AddLight("Lamp", 0.5f, 0.25f, 0.0f);
        const Entity before = doc.entities[0];
        bool colourStayedOpen = false;
        WhenModal<EntityPropertiesDialog>([&colourStayedOpen](EntityPropertiesDialog* d) {
            Type(d, IDC_ENTITY_NAME, "Renamed");
            // Return on the focused Choose Colour button opens the chooser and leaves the dialog
            // open. Return on Cancel then closes it without storing the typed name.
            QTest::keyClick(d->findChild<QPushButton*>(QString::number(IDC_ENTITY_COLOUR)), Qt::Key_Return);
            colourStayedOpen = d->isVisible();
            QTest::keyClick(d->findChild<QPushButton*>(QString::number(IDC_ENTITY_CANCEL)), Qt::Key_Return);
        });
        QVERIFY(!EditEntity(0));
        QVERIFY(colourStayedOpen);
        QCOMPARE(chooserStart, QColor(127, 63, 0));  // Enter on "Choose Colour..." opened the chooser
        QCOMPARE(memcmp(&doc.entities[0], &before, sizeof before), 0);
        // No warning appears, so Return never reached OK's checks.
        QVERIFY(host.messages.empty());
    }

    void lightBoxEnablesTheColourBoxes() {
        WhenModal<EntityPropertiesDialog>([](EntityPropertiesDialog* d) {
            // The click lands 5 pixels in at half height, the left end of the box, so it toggles
            // through the mouse as a user would. A second click turns the fields off again.
            QTest::mouseClick(LightBox(d), Qt::LeftButton, {}, QPoint(5, LightBox(d)->height() / 2));
            for (int id : kColourBoxes) QVERIFY(Field(d, id)->isEnabled());
            QTest::mouseClick(LightBox(d), Qt::LeftButton, {}, QPoint(5, LightBox(d)->height() / 2));
            for (int id : kColourBoxes) QVERIFY(!Field(d, id)->isEnabled());
            Press(d, IDC_ENTITY_CANCEL);
        });
        AddEntityAt(0, 0);
    }

    void storedLightRelightsTheVertices() {
        // A lone tile at the origin with no entities lights vertex 0 with green at 1.0.
        AddFloorTile(MapVertex{0, 0, 0, 0});
        ComputeVertexLighting();
        QCOMPARE(doc.vertexColours[0].g, 1.0f);
        chooserAnswer = QColor(0, 255, 0);
        WhenModal<EntityPropertiesDialog>([](EntityPropertiesDialog* d) {
            Type(d, IDC_ENTITY_NAME, "Green light");
            Press(d, IDC_ENTITY_COLOUR);
            Press(d, IDC_ENTITY_OK);
        });
        // Storing the green light relights the vertices straight away, so the checks below see the
        // new colours without another ComputeVertexLighting call.
        AddEntityAt(0, 0);
        QCOMPARE(doc.numEntities, 1);
        // A pure green light right on corner 0: red and blue fall, green stays.
        QVERIFY(doc.vertexColours[0].r < 1.0f);
        QVERIFY(doc.vertexColours[0].b < 1.0f);
    }

    void editFromTheToolboxWritesTheChosenEntity() {
        // This adds A, B and C at indices and ids 0 to 2.
        for (const char* n : {"A", "B", "C"}) AddLight(n, 0, 0, 0);
        CreateToolbox(nullptr);
        WhenModal<SelectEntityDialog>([](SelectEntityDialog* d) {
            d->findChild<QListWidget*>(QString::number(IDC_SELECT_LIST))->setCurrentRow(1);
            Press(d, 1);
            // This callback is scheduled after Press returns. WhenModal keeps polling every 10 ms,
            // so it finds the properties dialog opened for row 1.
            WhenModal<EntityPropertiesDialog>([](EntityPropertiesDialog* e) {
                QCOMPARE(Text(e, IDC_ENTITY_ID), QString("1"));
                Type(e, IDC_ENTITY_NAME, "Bee");
                // Exponent notation is accepted: "-1e2" is stored as -100.
                Type(e, IDC_ENTITY_Y, "-1e2");
                Press(e, IDC_ENTITY_OK);
            });
        });
        QTest::mouseClick(qobject_cast<QPushButton*>(hToolboxDlg->Control(IDC_EDIT_ENTITY)), Qt::LeftButton);
        // Only entity 1 changes. The count and the neighbours' names are kept.
        QCOMPARE(doc.numEntities, 3);
        QCOMPARE(QString(doc.entities[1].name), QString("Bee"));
        QCOMPARE(doc.entities[1].y, -100.0f);
        QCOMPARE(QString(doc.entities[0].name), QString("A"));
        QCOMPARE(QString(doc.entities[2].name), QString("C"));
        delete hToolboxDlg;
        hToolboxDlg = nullptr;
        hContourWnd = nullptr;
    }

    // A map file may hold ids that are not the entities' places in the table: editing
    // entity 1 whose stored id is 0 must write entity 1, not entity 0.
    void editWritesTheEditedEntityWhateverItsStoredId() {
        for (const char* n : {"A", "B"}) AddLight(n, 0, 0, 0);
        // Table index 1 now holds stored id 0. The ID field shows the index, and OK rewrites the
        // id to 1.
        doc.entities[1].id = 0;
        WhenModal<EntityPropertiesDialog>([](EntityPropertiesDialog* e) {
            QCOMPARE(Text(e, IDC_ENTITY_ID), QString("1"));
            Type(e, IDC_ENTITY_NAME, "Bee");
            Press(e, IDC_ENTITY_OK);
        });
        QVERIFY(EditEntity(1));
        QCOMPARE(QString(doc.entities[0].name), QString("A"));
        QCOMPARE(QString(doc.entities[1].name), QString("Bee"));
        QCOMPARE(doc.entities[1].id, 1);
    }

    void systemChooserKeepsCustomColoursBetweenCalls() {
        // With no chooser installed, ChooseColourWithDialog opens QColorDialog itself.
        SetColourChooser(nullptr);  // the real chooser
        WhenModal<QColorDialog>([](QColorDialog* d) {
            // A custom colour set while the dialog is open is copied into CustomColours once the
            // dialog is accepted.
            QColorDialog::setCustomColor(3, QColor(0, 200, 0));  // as the user adds one
            d->setCurrentColor(QColor(255, 0, 0));
            d->accept();
        });
        QColor chosen;
        QVERIFY(ChooseColourWithDialog(nullptr, QColor(0, 0, 0), &chosen));
        QCOMPARE(chosen, QColor(255, 0, 0));
        QCOMPARE(QColor(CustomColours[3]), QColor(0, 200, 0));

        // The next call loads the editor's saved slot back before showing the dialog, so the
        // dialog sees green, not this blue. Rejecting makes the call return false.
        QColorDialog::setCustomColor(3, QColor(0, 0, 255));  // changed behind the editor's back
        QColor seen;
        WhenModal<QColorDialog>([&seen](QColorDialog* d) {
            seen = QColorDialog::customColor(3);
            d->reject();
        });
        QVERIFY(!ChooseColourWithDialog(nullptr, QColor(0, 0, 0), &chosen));
        QCOMPARE(seen, QColor(0, 200, 0));
        SetColourChooser(FakeChooser);
    }
};

// QTEST_MAIN builds the QApplication and runs the slots in declaration order. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(EntityDialogsTest)
#include "toolbox_entity_dialogs_test.moc"
