// shell_texture_folder_note_test.cpp — the editor started with a texture folder that
// does not exist says so where it stays readable, after the views were laid out and
// have written their own texts to the status line.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/main_frame.h"
#include "shell/settings.h"
#include "shell/start_up.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"

class ShellTextureFolderNoteTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;

    // The visible status bar texts naming the folder.
    QStringList Notes(MainFrame* frame, const QString& folder) {
        QStringList notes;
        for (QLabel* label : frame->statusBar()->findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains(folder)) notes << label->text();
        return notes;
    }

  private slots:
    void aMissingTextureFolderStaysNamedAfterTheLayout() {
        QVERIFY(temp.isValid());
        QDir().mkpath(temp.filePath("user"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, temp.filePath("user"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, temp.filePath("system"));
        SetApplicationNames();
        const QString folder = temp.filePath("no-such-folder") + "/";
        QVERIFY(WriteTexturePathSetting(folder.toStdString()));
        ScopedRecordingHost host;
        MainFrame* frame = StartEditor();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QTest::qWait(300); // the views are laid out and sized
        frame->resize(frame->width() - 40, frame->height() - 40);
        QTest::qWait(300);
        const QStringList notes = Notes(frame, folder);
        QVERIFY2(!notes.isEmpty(), "no field names the folder");
        QVERIFY2(notes.first().contains("does not exist"), qPrintable(notes.first()));
        delete frame;
    }
};

QTEST_MAIN(ShellTextureFolderNoteTest)
#include "shell_texture_folder_note_test.moc"
