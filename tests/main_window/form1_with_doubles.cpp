// Form1 with the player and skin doubles, as a program of its own: for
// screenshots before the real controls are built in, and for
// test_runtime_error, which needs a control call to fail in a real process.
//   form1_with_doubles [--fail-at <n>] [--choose <list position>] [--click <button>]
// With --fail-at, the player refuses its n-th call; the program then answers
// the error box itself, first printing what the box showed and the calls
// the player received.

#include <control_doubles.h>
#include <form1.h>

#include <forms/runtime.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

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

    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        answerer.stop();
        QString calls;
        for (const auto& call : dynamic_cast<doubles::RecordingDispatch&>(form1.activeX(QStringLiteral("RealAudio1"))).calls)
            calls += QString::number(call.id) + ' ';
        std::printf("title: %s\ntext: %s\ncalls: %s\n", qPrintable(box->windowTitle()), qPrintable(box->text()),
                    qPrintable(calls.trimmed()));
        std::fflush(stdout);
        box->buttons().first()->click();
    });
    if (!failAt.isEmpty())
        answerer.start();

    return runtime.run([&] {
        form1.show();
        if (const QString position = option("--choose"); !position.isEmpty())
            qobject_cast<QComboBox*>(form1.control(QStringLiteral("Combo1")))->setCurrentIndex(position.toInt() - 1);
        if (const QString button = option("--click"); !button.isEmpty())
            QTimer::singleShot(0, [&, button] { qobject_cast<QAbstractButton*>(form1.control(button))->click(); });
    });
}
