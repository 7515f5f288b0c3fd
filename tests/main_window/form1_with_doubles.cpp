// Form1 with the player and skin doubles, as a program of its own: for
// screenshots before the real controls are built in, and for the tests that
// need a real process (a failing control call, the Exit command).
//   form1_with_doubles [--fail-at <n>] [--choose <list position>]
//                      [--click <control>] [--steps <step,step,...>] [--answer ok|enter|escape|close]
// Steps run one after another, 100 ms apart: click:<control or menu item>,
// ctrl:<key letter> (sent to the focused widget), close:<Form1|Form2>.
// A message box that appears is answered the --answer way (default: its
// first button), after printing its title, its text and the calls the
// player had received.

#include <control_doubles.h>
#include <form1.h>

#include <forms/runtime.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

QWidget* topLevel(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

void runStep(Form1& form1, const QString& step)
{
    const QString verb = step.section(':', 0, 0);
    const QString what = step.section(':', 1);
    if (verb == QLatin1String("click")) {
        if (QAction* item = form1.menuItem(what))
            item->trigger();
        else if (auto* button = qobject_cast<QAbstractButton*>(form1.control(what)))
            button->click();
    } else if (verb == QLatin1String("ctrl")) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form1.window();
        QTest::keyClick(target, Qt::Key(Qt::Key_A + (what.at(0).toUpper().unicode() - 'A')), Qt::ControlModifier);
    } else if (verb == QLatin1String("close")) {
        if (QWidget* window = topLevel(what))
            window->close();
    }
}

void answer(QMessageBox& box, const QString& how)
{
    if (how == QLatin1String("enter"))
        QTest::keyClick(&box, Qt::Key_Return);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&box, Qt::Key_Escape);
    else if (how == QLatin1String("close"))
        box.close();
    else
        box.buttons().first()->click();
}

}  // namespace

int main(int argc, char** argv)
{
    forms::Runtime runtime(argc, argv, QStringLiteral("Navoreth"));
    const QStringList args = QCoreApplication::arguments();
    const auto option = [&](const char* name) {
        const qsizetype at = args.indexOf(QString::fromLatin1(name));
        return at > 0 && at + 1 < args.size() ? args[at + 1] : QString();
    };
    const QString failAt = option("--fail-at");
    doubles::registerControlDoubles(runtime.controls(),
                                    failAt.isEmpty() ? std::nullopt : std::optional<std::size_t>(failAt.toUInt()));
    Form1 form1(runtime);

    const QString how = option("--answer");
    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        QString calls;
        for (const auto& call : dynamic_cast<doubles::RecordingDispatch&>(form1.activeX(QStringLiteral("RealAudio1"))).calls)
            calls += QString::number(call.id) + ' ';
        std::printf("box: %lld buttons\ntitle: %s\ntext: %s\ncalls: %s\n", qlonglong(box->buttons().size()),
                    qPrintable(box->windowTitle()), qPrintable(box->text()), qPrintable(calls.trimmed()));
        std::fflush(stdout);
        answer(*box, how);
    });
    answerer.start();

    QStringList steps = option("--steps").split(',', Qt::SkipEmptyParts);
    if (const QString button = option("--click"); !button.isEmpty())
        steps.prepend(QStringLiteral("click:") + button);
    QTimer stepper;
    stepper.setInterval(100);
    QObject::connect(&stepper, &QTimer::timeout, [&] {
        if (steps.isEmpty()) {
            stepper.stop();
            return;
        }
        runStep(form1, steps.takeFirst());
    });

    return runtime.run([&] {
        form1.show();
        if (const QString position = option("--choose"); !position.isEmpty())
            qobject_cast<QComboBox*>(form1.control(QStringLiteral("Combo1")))->setCurrentIndex(position.toInt() - 1);
        stepper.start();
    });
}
