// export_and_run.cpp — File > Export and Run and the Run window over its process.
#include "shell/export_and_run.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "base/command_words.h"
#include "base/host.h"
#include "base/settings_keys.h"
#include "document/map_document.h"
#include "document/undo_history.h"
#include "export/psx_export.h"
#include "export/textures_in_use.h"
#include "shell/file_choosers.h"
#include "shell/map_file_commands.h"
#include "shell/settings.h"
#include "shell/settings_dialog.h"
#include "ui/view_host.h"

namespace {

constexpr const char* CAPTION = "Export and Run";
// Lines of output the window keeps: the last ones, the older dropped.
constexpr int KEPT_LINES = 2000;
// How long a stopped command is given to end before the editor goes on.
constexpr int STOP_WAIT_MS = 3000;

// The Run window: the command line, its output as it comes, how it ended.
class RunWindow : public QDialog {
  public:
    explicit RunWindow(QWidget* owner) : QDialog(owner) {
        setWindowTitle("Run");
        setObjectName("runWindow");
        setModal(false);
        auto* layout = new QVBoxLayout(this);
        output_ = new QPlainTextEdit;
        output_->setObjectName("runOutput");
        output_->setReadOnly(true);
        // Once the output passes KEPT_LINES blocks, the oldest lines are dropped first.
        output_->setMaximumBlockCount(KEPT_LINES);
        output_->setLineWrapMode(QPlainTextEdit::NoWrap);
        output_->setMinimumSize(520, 240);
        layout->addWidget(output_);
        ending_ = new QLabel;
        ending_->setObjectName("runEnding");
        layout->addWidget(ending_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
        stop_ = buttons->addButton("&Stop", QDialogButtonBox::ActionRole);
        stop_->setObjectName("runStop");
        stop_->setEnabled(false);
        layout->addWidget(buttons);
        // Close only hides the window, so a running process goes on and its output keeps coming
        // in.
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
        connect(stop_, &QPushButton::clicked, this, [] { StopRun(); });

        // Standard error is merged into standard output, so both arrive through
        // readAllStandardOutput in the order written.
        process_.setProcessChannelMode(QProcess::MergedChannels);
        connect(&process_, &QProcess::readyReadStandardOutput, this,
                [this] { Add(process_.readAllStandardOutput()); });
        // Output still unread is shown before the ending line. A kill by Stop also ends as
        // CrashExit, and stopped_ tells it apart from a real crash.
        connect(&process_, &QProcess::finished, this, [this](int status, QProcess::ExitStatus how) {
            Add(process_.readAllStandardOutput());
            if (how == QProcess::CrashExit)
                End(stopped_
                        ? QString("\"%1\" was stopped.").arg(program_)
                        : QString("\"%1\" ended abnormally (%2).").arg(program_, process_.errorString()));
            else
                End(QString("\"%1\" exited with status %2.").arg(program_).arg(status));
        });
        // Only a failure to start is told here; a crash is followed by finished, which tells it.
        connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                End(QString("\"%1\" could not be started: %2.").arg(program_, process_.errorString()));
        });
    }
    // A running process is killed, with up to STOP_WAIT_MS to end, before process_ goes with the
    // window.
    ~RunWindow() override { Stop(); }

    // A process still starting counts as going, as well as one running.
    bool Going() const { return process_.state() != QProcess::NotRunning; }

    // words[0] is the program and the rest are its arguments, so words must hold at least one
    // entry.
    void Start(const std::vector<std::string>& words, const QString& folder) {
        program_ = QString::fromLocal8Bit(words[0].c_str());
        QStringList arguments;
        for (size_t i = 1; i < words.size(); ++i)
            arguments << QString::fromLocal8Bit(words[i].c_str());
        output_->clear();
        QString line = "Running " + program_;
        for (const QString& a : arguments)
            line += " " + (a.contains(' ') || a.isEmpty() ? "\"" + a + "\"" : a);
        output_->appendPlainText(line);
        output_->appendPlainText(QString()); // the output starts on a line of its own
        ending_->setText("Running…");
        // Reset for each run, so a Stop of an earlier run does not label this run's crash as
        // stopped.
        stopped_ = false;
        stop_->setEnabled(true);
        show();
        raise();
        process_.setWorkingDirectory(folder);
        process_.start(program_, arguments);
    }

    // stopped_ is set before the kill so that the finished handler reports the run as stopped. The
    // editor then waits at most STOP_WAIT_MS for the process to end.
    void Stop() {
        if (!Going()) return;
        stopped_ = true;
        process_.kill();
        process_.waitForFinished(STOP_WAIT_MS);
    }

    // End appends the ending to the output as well, so the ending appears twice in this text: as
    // the last output line and again after it.
    QString Text() const { return output_->toPlainText() + "\n" + ending_->text(); }

  private:
    // Output as it comes, kept to the last lines, scrolled to the end.
    void Add(const QByteArray& bytes) {
        if (bytes.isEmpty()) return;
        // The text is inserted at the end rather than appended as a block, so a line split across
        // two reads joins up instead of breaking in two.
        QTextCursor end = output_->textCursor();
        end.movePosition(QTextCursor::End);
        end.insertText(QString::fromLocal8Bit(bytes));
        output_->verticalScrollBar()->setValue(output_->verticalScrollBar()->maximum());
    }
    void End(const QString& text) {
        output_->appendPlainText(text);
        ending_->setText(text);
        stop_->setEnabled(false);
        // The ending also goes to the frame's status bar, where it shows even when the Run window
        // is hidden.
        SetStatusText(text.toLocal8Bit().constData());
    }

    QPlainTextEdit* output_;
    QLabel* ending_;
    QPushButton* stop_;
    QProcess process_;
    QString program_;
    bool stopped_ = false; // the user stopped it
};

// Made on first use by Window(); the destroyed connection nulls it, so RunIsGoing and StopRun
// never reach a deleted window.
RunWindow* runWindow = nullptr;

RunWindow* Window() {
    if (!runWindow) {
        runWindow = new RunWindow(DialogOwner());
        QObject::connect(runWindow, &QObject::destroyed, [] { runWindow = nullptr; });
    }
    return runWindow;
}

} // namespace

void ExportAndRunCommand() {
    const std::string command = SettingOrDefault(EditorSettingsFiles(), SETTING_RUN_COMMAND);
    std::vector<std::string> words;
    std::string problem;
    // A command that cannot be split runs nothing and sends the user to the settings with the
    // reason.
    if (!SplitCommandWords(command, &words, &problem)) {
        const std::string text = "The run command \"" + command + "\" cannot be read: " + problem +
                                 ".\nChange it in Tools > Settings.";
        HostMessageBox(text.c_str(), CAPTION, true, ICON_ERROR);
        return;
    }
    if (words.empty()) {
        SetStatusText("Export and Run needs a run command: set it in Tools > Settings.");
        ShowSettingsDialog();
        return;
    }
    // Answering anything but Yes leaves the running command alone and runs nothing.
    if (RunIsGoing()) {
        if (HostMessageBox("The run command is still running.\nStop it and run again?", CAPTION, true,
                           ICON_QUESTION, BUTTONS_YES_NO) != ANSWER_YES)
            return;
        StopRun();
    }
    // Saving is tried only when the setting is on and the history is away from its clean point. A
    // failed or refused save stops the command before any export.
    if (SettingSwitches[SETTING_SAVE_BEFORE_RUNNING] && !undoHistory.IsClean() && !SaveToCurrentFile()) {
        SetStatusText("The map was not saved: nothing was exported or run.");
        return;
    }
    const std::string path = ExportPath();
    if (!ExportPsx(path.c_str())) {
        SetStatusText("Export to Psx did not complete: the run command was not run.");
        return;
    }
    RunPlaceholders values;
    values.psx = path;
    values.tui = TexturesInUsePath(path.c_str());
    values.map = MapFilePath();
    // The placeholders take the preview position negated: a previewX of 120 gives x = -120.
    values.x = -doc.previewX, values.y = -doc.previewY, values.z = -doc.previewZ;
    values.yaw = doc.previewYaw;
    const std::vector<std::string> arguments = ReplacePlaceholders(words, values);
    // arguments[0] is the program that Start will run.
    const std::string exported = "Exported " + path + " and " + values.tui + "; running " + arguments[0];
    SetStatusText(exported.c_str());
    // The command runs in the export file's folder. For example, an export path of out/level.psx
    // gives the absolute path of out.
    Window()->Start(arguments, QFileInfo(QString::fromLocal8Bit(path.c_str())).absolutePath());
}

// False when no Run window has been made yet.
bool RunIsGoing() {
    return runWindow && runWindow->Going();
}

void StopRun() {
    if (runWindow) runWindow->Stop();
}

// "" while no Run window exists.
QString RunWindowText() {
    return runWindow ? runWindow->Text() : QString();
}
