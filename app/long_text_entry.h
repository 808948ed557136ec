#pragma once

#include <QLineEdit>

// The sample entry. Qt's line edit lays out its whole line at every change, font change and
// paint, which takes seconds for a pasted megabyte. Above 50,000 characters this entry keeps
// editing the whole text as usual (keys, undo, copy and paste) but has Qt lay out nothing
// and draws itself only the characters around the cursor that fit its width. A mouse click
// then gives it the focus without moving the cursor.
class LongTextEntry : public QLineEdit {
    Q_OBJECT
public:
    explicit LongTextEntry(QWidget* parent);

    // Whether the text is long enough to be drawn by this entry rather than by Qt.
    bool drawn_in_part() const { return drawn_in_part_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void follow_length(qsizetype length);
    void paint_part();

    bool drawn_in_part_ = false;
};
