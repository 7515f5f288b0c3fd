#pragma once
// The control's face: on the colour of its persisted state, the stream's
// title and what the player is doing, in Arabic, right to left, with a thin
// bar for the buffer or the time played.

#include "player_engine.h"

#include <QColor>
#include <QWidget>

namespace player {

// The lines the panel shows for a status: the stream's title (or its place in
// a metafile's list), and what the player is doing.
QString titleLine(const PlayerStatus& status);
QString statusLine(const PlayerStatus& status);

class PlayerPanel : public QWidget {
    Q_OBJECT
public:
    PlayerPanel(const QColor& background, QWidget* parent);

    void showStatus(const PlayerStatus& status);
    QString statusText() const { return statusLine(status_); }
    QString titleText() const { return titleLine(status_); }

signals:
    // The first time the panel is shown: the window is up and the user sees it.
    void firstShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    PlayerStatus status_;
    QColor background_;
    QColor foreground_;
    bool shown_ = false;
};

}  // namespace player
