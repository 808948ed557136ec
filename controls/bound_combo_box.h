// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

#include <QAccessible>
#include <QComboBox>
#include <functional>

class TextVariable;

// A drop-down bound to a text variable. Its caption always shows the variable's value,
// also when that value is none of its entries. Choosing an entry sets the variable to the
// entry's text and then runs `command`.
class BoundComboBox : public QComboBox, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    BoundComboBox(TextVariable* variable, const QStringList& entries, std::function<void()> command,
                  QWidget* parent);
    ~BoundComboBox() override;

    QString caption() const;

    // Where the caption is drawn, in the box's own coordinates.
    QRect caption_area() const;

    // Opens the menu at the entry the caption shows.
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void follow_variable(const QString& value);
    void make_caption_current();
    void mark_caption_entry();
    void announce_caption_change(const QString& previous);
    void accessibilityActiveChanged(bool active) override;

    TextVariable* variable_;
    QString reported_caption_; // the caption assistive technology was last told of
    // How the caption was last drawn (the font over faces that pass the face check, and the
    // characters left out), for the caption, font and device ratio it was checked at.
    QFont caption_font_;
    QString caption_left_out_;
    QString checked_caption_;
    QFont checked_font_;
    qreal checked_ratio_ = 0;
};
