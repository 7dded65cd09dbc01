// host.h — the one seam through which core code talks to the user.
//
// The editor implements it with Qt message boxes, the command-line tool prints to
// stderr, and tests record every call and answer as a user would. Core code never
// holds a widget: "owned by the frame" is a flag the host interprets.
#pragma once

enum HostIcon { ICON_NONE, ICON_INFORMATION, ICON_WARNING, ICON_ERROR, ICON_QUESTION };
enum HostButtons { BUTTONS_OK, BUTTONS_OK_CANCEL, BUTTONS_YES_NO, BUTTONS_YES_NO_CANCEL };
// Answers, numbered as the classic message-box results.
enum HostAnswer { ANSWER_OK = 1, ANSWER_CANCEL = 2, ANSWER_YES = 6, ANSWER_NO = 7 };
enum HostBeep { BEEP_DEFAULT, BEEP_INFORMATION, BEEP_WARNING, BEEP_ERROR };

// Caption the host uses when a message box has none of its own.
constexpr const char* DEFAULT_CAPTION = "Error";

class Host {
public:
    virtual ~Host() = default;
    // Shows a message box and returns the answer. caption == nullptr means the host's
    // default caption ("Error"). ownedByFrame false: the box has no owner window.
    virtual int MessageBox(const char* text, const char* caption, bool ownedByFrame, HostIcon icon,
                           HostButtons buttons) = 0;
    virtual void Beep(HostBeep kind) = 0;
    // A long piece of work: Begin names it, Step tells how much of it is done and
    // answers false when the user asked to stop it, End closes the report. By default
    // nothing is shown and nothing stops the work.
    virtual void ProgressBegin(const char* task) { (void)task; }
    virtual bool ProgressStep(int done, int total) {
        (void)done;
        (void)total;
        return true;
    }
    virtual void ProgressEnd() {}
};

// A host that prints messages to stderr and answers OK (and Yes). Used until a real
// host is installed, and by the command-line tool.
class StderrHost : public Host {
public:
    int MessageBox(const char* text, const char* caption, bool ownedByFrame, HostIcon icon,
                   HostButtons buttons) override;
    void Beep(HostBeep kind) override;
};

// Installs the host (nullptr restores the stderr host). Returns the previous one.
Host* SetHost(Host* host);
Host* CurrentHost();

// Shorthands used throughout the core and the GUI.
int HostMessageBox(const char* text, const char* caption, bool ownedByFrame, HostIcon icon,
                   HostButtons buttons = BUTTONS_OK);
void HostBeepSound(HostBeep kind);

// The current host's progress report of one piece of work, from construction to
// destruction.
class HostProgress {
public:
    explicit HostProgress(const char* task);
    ~HostProgress();
    HostProgress(const HostProgress&) = delete;
    HostProgress& operator=(const HostProgress&) = delete;
    // False when the user asked to stop the work.
    bool Step(int done, int total);

private:
    Host* host_;
};
