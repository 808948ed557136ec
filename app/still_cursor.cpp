#include "app/still_cursor.h"

#include <QApplication>
#include <QLineEdit>

namespace {

constexpr qsizetype longest_blinking_text = 10'000;

// Lives as long as the entry; gives the application its flash time back when the entry goes.
class StillCursor : public QObject {
public:
    explicit StillCursor(QLineEdit* entry)
        : QObject(entry) {
        connect(entry, &QLineEdit::textChanged, this, &StillCursor::follow);
    }
    StillCursor(const StillCursor&) = delete;
    StillCursor& operator=(const StillCursor&) = delete;
    ~StillCursor() override { blink(); }

private:
    void follow(const QString& text) {
        if (text.size() > longest_blinking_text)
            stand_still();
        else
            blink();
    }

    void stand_still() {
        if (saved_flash_time_ >= 0)
            return;
        saved_flash_time_ = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
    }

    void blink() {
        if (saved_flash_time_ < 0)
            return;
        QApplication::setCursorFlashTime(saved_flash_time_);
        saved_flash_time_ = -1;
    }

    int saved_flash_time_ = -1; // the application's while the cursor stands still
};

} // namespace

void keep_cursor_still_in_long_text(QLineEdit* entry) {
    new StillCursor(entry);
}
