#pragma once
// The forms runtime of one program run: the application object and its
// message loop, the control kinds the windows can hold, the message box, the
// guard around every event handler, and the end of the program.

#include "activex.h"
#include "pointers.h"

#include <QString>
#include <QTranslator>

#include <functional>
#include <memory>
#include <set>

class QApplication;

namespace forms {

class Form;

class Runtime {
public:
    // `programName` titles the runtime's own boxes (run-time errors, and
    // message boxes shown without a title).
    Runtime(int& argc, char** argv, QString programName);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The control kinds the windows may hold; the entry point fills it.
    ActiveXRegistry& controls() { return controls_; }
    const Pointers& pointers() const { return *pointers_; }
    const QString& programName() const { return programName_; }

    // Runs `startup` under the guard (it typically shows the start-up form),
    // then the message loop until no window is loaded. Returns the exit status.
    int run(const std::function<void()>& startup);

    // A modal message box; an empty title stands for the program's name.
    // Answers with the code of the button that closed it (box::Ok, ...).
    int messageBox(const QString& prompt, int style = 0, const QString& title = {});

    // Ends the program at once: no window is unloaded and no handler runs.
    [[noreturn]] void endProgram(int status = 0);

    // Runs an event handler. An error escaping it (a failed control call, a
    // window that cannot be loaded, ...) is shown in an error box, after which
    // the program ends with status 1.
    void guard(const std::function<void()>& handler);

private:
    friend class Form;
    void formLoaded(Form& form);
    void formUnloaded(Form& form);
    [[noreturn]] void failWith(const QString& details);

    QString programName_;
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<QTranslator> translator_;
    std::unique_ptr<Pointers> pointers_;
    ActiveXRegistry controls_;
    std::set<Form*> loaded_;
    bool running_ = false;
};

}  // namespace forms
