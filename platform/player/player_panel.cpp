/*
 * Turns a PlayerStatus into Arabic text and paints it. showStatus stores a copy and asks for a
 * repaint; paintEvent later derives everything from that copy through titleLine and statusLine, so
 * the text getters and the painted lines agree. Times and counts go through panelNumber, which
 * keeps one style of digits across the panel. The colours are fixed at construction, apart from
 * the error colour, which is picked while painting.
 */
#include "player_panel.h"

#include <QLocale>
#include <QPainter>
#include <QTextOption>

namespace player {

namespace {

// Hours appear only from 3600 seconds on: 65 s gives 01:05, and 3725 s gives 1:02:05. Fractions of
// a second are dropped.
QString clock(std::chrono::milliseconds time)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time).count();
    // The padding character is taken from panelNumber itself, so a padded zero matches the digits
    // beside it.
    const QString zero = panelNumber(0);
    auto twoDigits = [&zero](qint64 value) { return panelNumber(value).rightJustified(2, zero.front()); };
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3").arg(panelNumber(seconds / 3600), twoDigits(seconds / 60 % 60),
                                              twoDigits(seconds % 60));
    return QStringLiteral("%1:%2").arg(twoDigits(seconds / 60), twoDigits(seconds % 60));
}

// A duration of 0 means unknown, so the position then stands alone instead of being set against a
// meaningless total.
QString times(const PlayerStatus& status)
{
    if (status.duration.count() > 0)
        return QStringLiteral("%1 / %2").arg(clock(status.position), clock(status.duration));
    return clock(status.position);
}

// The background's HSL lightness decides: above 0.5 the text is dark grey, otherwise light grey.
QColor readableOn(const QColor& background)
{
    return background.lightnessF() > 0.5 ? QColor(0x20, 0x20, 0x20) : QColor(0xe8, 0xe8, 0xe8);
}

}  // namespace

QString titleLine(const PlayerStatus& status)
{
    if (!status.title.isEmpty() || status.entries < 2)
        return status.title;
    return QStringLiteral("المقطع %1 من %2").arg(panelNumber(status.entry), panelNumber(status.entries));
}

QString statusLine(const PlayerStatus& status)
{
    switch (status.state) {
    case PlayerState::Stopped: return QStringLiteral("متوقف");
    case PlayerState::Connecting: return QStringLiteral("جارٍ الاتصال…");
    case PlayerState::Buffering:
        return QStringLiteral("جارٍ التخزين المؤقت %1٪").arg(panelNumber(status.bufferingPercent));
    case PlayerState::Playing: return QStringLiteral("جارٍ التشغيل %1").arg(times(status));
    case PlayerState::Paused: return QStringLiteral("متوقف مؤقتاً %1").arg(times(status));
    case PlayerState::Finished: return QStringLiteral("انتهى التسجيل");
    // A failure that came without details still gets a text, from a default-constructed error.
    case PlayerState::Failed: return status.error ? describe(*status.error) : describe({});
    }
    // Reached only for a value outside the enumerators, since each of them returns above.
    return {};
}

PlayerPanel::PlayerPanel(const QColor& background, QWidget* parent)
    : QWidget(parent), background_(background), foreground_(readableOn(background))
{
    setLayoutDirection(Qt::RightToLeft);
    // Qt no longer clears the widget before painting, so paintEvent has to cover the whole
    // rectangle itself; otherwise old pixels would remain.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlayerPanel::showStatus(const PlayerStatus& status)
{
    status_ = status;
    // Only schedules a paint, so several statuses in quick succession may be drawn as one, the
    // latest.
    update();
}

void PlayerPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        // Set before the signal, so that a slot which hides and shows the panel again can't cause
        // a second firstShown.
        shown_ = true;
        emit firstShown();
    }
}

void PlayerPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    // The larger bottom margin leaves room for the bar. In a panel 40 pixels high the text ends at
    // row 31 and the bar takes rows 34 to 36.
    const QRect inner = rect().adjusted(6, 4, -6, -8);
    // Right to left whatever the text starts with, so that digits, the
    // percent sign and Latin package names fall into place.
    QTextOption line(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    line.setTextDirection(Qt::RightToLeft);
    line.setWrapMode(QTextOption::NoWrap);
    QTextOption wrapped = line;
    wrapped.setWrapMode(QTextOption::WordWrap);
    const QString title = titleLine(status_);
    const bool failed = status_.state == PlayerState::Failed;
    painter.setPen(failed ? QColor(0xff, 0x8a, 0x80) : foreground_);
    if (title.isEmpty() || failed) {
        // An error may need both lines, and matters more than the title.
        painter.drawText(inner, statusLine(status_), wrapped);
    } else {
        const QRect titleRect(inner.left(), inner.top(), inner.width(), inner.height() / 2);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. The status takes
        // what the halving left over: an inner height of 27 splits into 13 and 14.
        const QRect statusRect(inner.left(), titleRect.bottom() + 1, inner.width(), inner.height() - titleRect.height());
        QFont titleFont = font();
        titleFont.setBold(true);
        painter.setFont(titleFont);
        // Measured with the bold font it is drawn in; the metrics of the plain font could let a
        // long title overrun its line.
        painter.drawText(titleRect, QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, titleRect.width()), line);
        painter.setFont(font());
        painter.drawText(statusRect, QFontMetrics(font()).elidedText(statusLine(status_), Qt::ElideRight, statusRect.width()),
                         line);
    }

    // The bar fills from the right, as the text reads.
    double fraction = 0;
    // In the states not handled here the fraction stays 0 and just the pale track shows. The
    // position is capped at the duration so that the bar can't outgrow its track.
    if (status_.state == PlayerState::Buffering)
        fraction = status_.bufferingPercent / 100.0;
    else if (status_.duration.count() > 0 &&
             (status_.state == PlayerState::Playing || status_.state == PlayerState::Paused))
        fraction = std::min(1.0, double(status_.position.count()) / double(status_.duration.count()));
    const QRect track(inner.left(), rect().bottom() - 5, inner.width(), 3);
    QColor trackColour = foreground_;
    trackColour.setAlphaF(0.25f);
    painter.fillRect(track, trackColour);
    const int filled = static_cast<int>(track.width() * fraction);
    // QRect::right() is the last column inside, hence the + 1. With a track 200 wide and a
    // fraction of 0.25, 50 columns are filled, from offset 150 to 199.
    painter.fillRect(QRect(track.right() - filled + 1, track.top(), filled, track.height()), foreground_);
}

}  // namespace player
