// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

// One child of the face fuzz test (face_fuzz.py, and face_fuzz_windows.py for the Windows
// build under Wine): draws a list of combinations of a family and a size, either with Qt alone
// or along the program's own drawing path, in this process's scale factor and font settings.
// For every combination it writes "begin ID" before drawing and "end ID ..." after, each line
// flushed at once; every verdict ends with " ratio=R", the application's device pixel ratio, so
// that the driver sees the scale factor it asked for was the one drawn at. With Qt alone, which
// crashes often, the combinations are drawn on Linux in a worker forked from this process once
// its window is up; when the worker crashes, this process writes "crash ID signal=N" (or
// "exit=N") for the combination it was drawing and forks a new worker that goes on after it.
// Windows has no fork: there Qt alone draws in this process too, and the driver starts a new
// child after the combination a dead one had begun. The program's path is drawn in this process.
//
// usage: face_fuzz_child qt|program|session PLAN [FONT_DIR]
// FONT_DIR (Windows): every font in it is installed for this process alone before Qt starts.
// PLAN: one combination a line, "ID<tab>sample<tab>FAMILY<tab>POINTS" (the sample text in that
// family at that size), "ID<tab>row<tab>FAMILY" (the family's row in the family menu) or, for
// Qt alone, "ID<tab>text<tab>TEXT" (a text of the program's own in the interface font).
//
// qt:      a bare widget draws the text in the family with QPainter::drawText, the way any Qt
//          program would, and writes "end ID drawn face=own|other" (other: Qt found no font
//          of the family, as for one too damaged to load).
// program: the program's main window (system families, prepare_application()) shows the
//          combination: the size chosen as the size menu chooses it, the family stepped onto
//          with Down from the family the system lists before it, the sample drawn, the caption
//          drawn, Copy Font Name pressed; or the family menu open at the family's row. It
//          writes "end ID sample=own|fallback caption=ok|wrong copy=ok|wrong" or "end ID
//          row=own|fallback". With the sample it also types the text into the entry and shows
//          the sample's tooltip.
// session: the program as a user meets it, one step a line: "ID<tab>start" (the window shown),
//          "ID<tab>type<tab>TEXT" (typed into the entry key by key), "ID<tab>down" (Down),
//          "ID<tab>menu" (the family menu opened, every row drawn), "ID<tab>choose<tab>FAMILY"
//          (chosen in the menu) or "ID<tab>tooltip" (the sample's tooltip). After each, every
//          window shown is drawn and the event loop must run a timer: "end ID answered",
//          after the start with " rows=N", the family menu's rows.

#include "app/application_setup.h"
#include "app/main_window.h"
#include "controls/bound_combo_box.h"
#include "controls/sample_label.h"
#include "controls/text_variable.h"
#include "faces/clean_face.h"
#include "faces/family_face.h"
#include "platform/font_families.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#ifdef Q_OS_WIN
#include <QDir>
#include <windows.h>
#else
#include <csignal>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Every character of the corpus fonts' ASCII range: each damaged letter is drawn.
QString sample_text() {
    QString text;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        text.append(QChar(c));
    return text;
}

struct Combination {
    QByteArray id;
    QByteArray kind; // "sample", "row", "text", or a step of a session
    bool row = false;
    QString family; // or the text of a "text" or "type" step, the family of "choose"
    int points = 0;
};

QList<Combination> read_plan(const QString& path) {
    QFile file(path);
    QList<Combination> plan;
    if (!file.open(QIODevice::ReadOnly))
        return plan;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split('\t');
        if (fields.size() < 2)
            continue;
        Combination combination;
        combination.id = fields[0];
        combination.kind = fields[1];
        combination.row = fields[1] == "row";
        combination.family = fields.size() > 2 ? QString::fromUtf8(fields[2]) : QString();
        combination.points = fields.size() > 3 ? fields[3].toInt() : 0;
        plan.append(combination);
    }
    return plan;
}

void say(const QByteArray& line) {
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Qt alone: a widget that draws one text in one font.
class Canvas : public QWidget {
public:
    QFont face;
    QString text;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(face);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
};

#ifndef Q_OS_WIN
// Runs draw(i) for every combination from `first` on in a forked worker, which shares the
// window set up so far; when a worker dies, the combination it was drawing is reported as
// "crash ID" and a new worker goes on after it. A worker that draws nothing for a minute is
// taken as hung.
template <typename Draw> void supervise(const QList<Combination>& plan, Draw draw) {
    auto* current = static_cast<volatile qsizetype*>(mmap(
        nullptr, sizeof(qsizetype), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    qsizetype first = 0;
    while (first < plan.size()) {
        *current = first;
        std::fflush(stdout);
        const pid_t worker = fork();
        if (worker == 0) {
            const rlimit no_core{0, 0}; // a crash here is expected: no core file for it
            setrlimit(RLIMIT_CORE, &no_core);
            for (qsizetype i = first; i < plan.size(); ++i) {
                *current = i;
                say("begin " + plan[i].id);
                const QByteArray verdict = draw(plan[i]);
                say("end " + plan[i].id + " " + verdict);
            }
            *current = plan.size();
            std::fflush(stdout);
            _exit(0);
        }
        int status = 0;
        qsizetype seen = -1;
        QElapsedTimer quiet;
        quiet.start();
        while (waitpid(worker, &status, WNOHANG) == 0) {
            if (*current != seen) {
                seen = *current;
                quiet.restart();
            } else if (quiet.elapsed() > 60000) {
                kill(worker, SIGKILL);
                waitpid(worker, &status, 0);
                break;
            }
            usleep(2000);
        }
        const qsizetype at = *current;
        if (at >= plan.size())
            break;
        const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        say("crash " + plan[at].id + " " +
            (signal ? "signal=" + QByteArray::number(signal)
                    : "exit=" + QByteArray::number(WEXITSTATUS(status))));
        first = at + 1;
    }
}
#endif

// Draws every combination in this process. One that takes more than a minute is taken as
// hung: it is reported as "crash ID hang" and the process ends, for the driver to go on after
// it.
template <typename Draw> void draw_here(const QList<Combination>& plan, Draw draw) {
    std::atomic<qsizetype> current = -1;
    std::atomic<bool> done = false;
    std::thread watchdog([&] {
        using namespace std::chrono_literals;
        qsizetype seen = -1;
        auto since = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(100ms);
            const auto now = std::chrono::steady_clock::now();
            if (current != seen) {
                seen = current;
                since = now;
            } else if (seen >= 0 && now - since > 60s) {
                say("crash " + plan[seen].id + " hang");
                std::_Exit(4);
            }
        }
    });
    for (qsizetype i = 0; i < plan.size(); ++i) {
        current = i;
        say("begin " + plan[i].id);
        const QByteArray verdict = draw(plan[i]);
        say("end " + plan[i].id + " " + verdict);
    }
    done = true;
    watchdog.join();
}

QByteArray with_ratio(const QByteArray& verdict) {
    return verdict + " ratio=" + QByteArray::number(qApp->devicePixelRatio());
}

#ifdef Q_OS_WIN
// Windows hands a crash to a debugger, which under Wine waits: the process ends at once
// instead, with the exception's code as its status.
LONG WINAPI end_on_crash(EXCEPTION_POINTERS* exception) {
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Installs every font file of `folder` for this process alone; false where none installs.
// A font too damaged for Windows to take is left out, as an installer would find it.
bool install_fonts(const QString& folder) {
    const QDir fonts(folder);
    bool any = false;
    for (const QString& file :
         fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
        const std::wstring path = QDir::toNativeSeparators(fonts.filePath(file)).toStdWString();
        any = AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr) > 0 || any;
    }
    return any;
}
#endif

int draw_with_qt(const QList<Combination>& plan) {
    Canvas canvas;
    canvas.resize(4600, 240);
    canvas.show();
    if (!QTest::qWaitForWindowExposed(&canvas))
        return 2;
    const QString sample = sample_text();
    // The font database read and a text drawn before the workers are forked, so that each
    // worker starts from there.
    QFontDatabase::families();
    for (const Combination& combination : plan)
        QFontInfo(QFont(combination.family)).family();
    // A space: the interface font, which the canvas starts with, may be a damaged one.
    canvas.text = QStringLiteral(" ");
    canvas.repaint();
    const auto draw = [&](const Combination& combination) -> QByteArray {
        QFont face; // as the program makes its fonts: the application font, one family
        if (combination.kind == "text") {
            // A text of the program's own in the interface font, as any Qt program draws it.
            canvas.face = face;
            canvas.text = combination.family;
            canvas.repaint();
            return with_ratio("drawn face=interface");
        }
        face.setFamilies({combination.family});
        if (!combination.row)
            face.setPointSize(combination.points);
        canvas.face = face;
        canvas.text = combination.row ? combination.family : sample;
        canvas.repaint();
        // Whether Qt found the family at all: a font too damaged to load is drawn in another.
        const bool own = QFontInfo(face).family() == combination.family;
        return with_ratio(own ? "drawn face=own" : "drawn face=other");
    };
#ifdef Q_OS_WIN
    draw_here(plan, draw);
#else
    supervise(plan, draw);
#endif
    return 0;
}

// Chooses `family` as a press of Down does, from the family listed before it; one the system
// does not list (a font too damaged to install) is chosen as the family menu chooses it.
void step_onto(MainWindow& window, const QString& family) {
    const QStringList listing = system_font_families()();
    const qsizetype at = listing.indexOf(family);
    if (at < 0) {
        window.font_family->set(family);
        update_font(window);
        return;
    }
    window.font_family->set(listing.at((at + listing.size() - 1) % listing.size()));
    change_font_with_arrows(window, Qt::Key_Down);
}

int draw_with_program(const QList<Combination>& plan) {
    prepare_application();
    MainWindow window(system_platform());
    window.root.show();
    if (!QTest::qWaitForWindowExposed(&window.root))
        return 2;
    window.text_entry->setText(sample_text());
    update_text(window);
    window.text_label->repaint();
    BoundComboBox* menu_box = window.font_select;
    QAbstractItemView* menu = menu_box->view();
    // Drawn in this process: the program's path is not to crash, and when it does the parent
    // (face_fuzz.py) reports it and starts a new child after that combination.
    draw_here(plan, [&](const Combination& combination) -> QByteArray {
        if (combination.row) {
            if (!menu->isVisible())
                menu_box->showPopup();
            const int entry =
                menu_box->findText(combination.family, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (entry < 0)
                return "row=absent";
            const QModelIndex index = menu_box->model()->index(entry, 0);
            menu->scrollTo(index, QAbstractItemView::PositionAtCenter);
            menu->viewport()->repaint();
            // What the menu's delegate decided for that row (family_menu.cpp): the family's
            // own face where it has one that draws cleanly, otherwise the interface font.
            const std::optional<QFont> face = own_face(combination.family, menu->font());
            const bool own = face && face_draws_cleanly(*face, combination.family,
                                                        menu->viewport()->devicePixelRatioF());
            return with_ratio(own ? "row=own" : "row=fallback");
        }
        if (menu->isVisible())
            menu_box->hidePopup();
        window.font_size->set(QString::number(combination.points));
        step_onto(window, combination.family);
        window.text_label->repaint();
        menu_box->repaint(); // the caption
        // The entry, typed into, and the sample's tooltip, which names families and
        // characters: both drawn in the interface font.
        window.text_entry->setText(sample_text() + combination.family);
        window.text_entry->repaint();
        QHelpEvent tooltip(QEvent::ToolTip, QPoint(4, 4),
                           window.text_label->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(window.text_label, &tooltip);
        if (QWidget* tip = QApplication::activePopupWidget())
            tip->repaint();
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown->inherits("QTipLabel") && shown->isVisible())
                shown->repaint();
        }
        const QString drawn = QFontInfo(window.text_label->drawn_font()).family();
        const bool own = drawn == combination.family;
        const bool caption = menu_box->caption() == combination.family &&
                             window.text_label->font().families().value(0).size() > 0;
        QApplication::clipboard()->clear();
        QTest::mouseClick(window.copy_font_button, Qt::LeftButton);
        const bool copy = QApplication::clipboard()->text() == combination.family;
        const QByteArray sample = own ? QByteArray("own") : QByteArray("fallback");
        return with_ratio("sample=" + sample + (caption ? " caption=ok" : " caption=wrong") +
                          (copy ? " copy=ok" : " copy=wrong"));
    });
    return 0;
}

// Draws every window shown: the main window with all its controls, the open menu, a tooltip.
void draw_every_window() {
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown->isVisible())
            shown->repaint();
    }
}

int run_session(const QList<Combination>& plan) {
    prepare_application();
    MainWindow window(system_platform());
    BoundComboBox* menu_box = window.font_select;
    draw_here(plan, [&](const Combination& step) -> QByteArray {
        QByteArray listed;
        if (step.kind == "start") {
            window.root.show();
            if (!QTest::qWaitForWindowExposed(&window.root))
                return with_ratio("unexposed");
            listed = " rows=" + QByteArray::number(menu_box->count());
        } else if (step.kind == "type") {
            if (menu_box->view()->isVisible())
                menu_box->hidePopup();
            window.text_entry->setFocus();
            // Key by key, as typed: QTest's own key clicks take ASCII alone.
            for (const char32_t character : step.family.toUcs4()) {
                const QString typed = QString::fromUcs4(&character, 1);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
                QApplication::sendEvent(window.text_entry, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
                QApplication::sendEvent(window.text_entry, &release);
            }
        } else if (step.kind == "down") {
            if (menu_box->view()->isVisible())
                menu_box->hidePopup();
            QTest::keyClick(&window.root, Qt::Key_Down);
        } else if (step.kind == "menu") {
            menu_box->showPopup();
            // Every row, a screenful at a time.
            QAbstractItemView* menu = menu_box->view();
            for (int row = 0; row < menu_box->count(); ++row) {
                menu->scrollTo(menu_box->model()->index(row, 0));
                menu->viewport()->repaint();
            }
        } else if (step.kind == "choose") {
            const int entry =
                menu_box->findText(step.family, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (entry < 0)
                return with_ratio("absent");
            menu_box->showPopup();
            menu_box->view()->setCurrentIndex(menu_box->model()->index(entry, 0));
            QTest::keyClick(menu_box->view(), Qt::Key_Return);
            if (window.font_family->get() != step.family)
                return with_ratio("not-chosen");
        } else if (step.kind == "tooltip") {
            QHelpEvent tooltip(QEvent::ToolTip, QPoint(4, 4),
                               window.text_label->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(window.text_label, &tooltip);
        }
        draw_every_window();
        // Still answering: a timer set now fires while events are processed.
        bool answered = false;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&answered] { answered = true; });
        timer.start(0);
        QElapsedTimer waited;
        waited.start();
        while (!answered && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return with_ratio((answered ? "answered" : "unanswered") + listed);
    });
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3 && argc != 4)
        return 2;
    const QByteArray mode = argv[1];
    const QList<Combination> plan = read_plan(QString::fromLocal8Bit(argv[2]));
#ifdef Q_OS_WIN
    SetUnhandledExceptionFilter(end_on_crash);
#endif
    if (argc == 4) {
#ifdef Q_OS_WIN
        // Before Qt reads the system's fonts, as fonts installed before the program starts.
        if (!install_fonts(QString::fromLocal8Bit(argv[3])))
            return 3;
#else
        return 2;
#endif
    }
    int no_arguments = 1;
    QApplication app(no_arguments, argv);
    if (mode == "qt")
        return draw_with_qt(plan);
    if (mode == "program")
        return draw_with_program(plan);
    if (mode == "session")
        return run_session(plan);
    return 2;
}
