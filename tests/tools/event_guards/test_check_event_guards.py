#!/usr/bin/env python3
"""The event guard's checker finds each way into the program's code that
bypasses the guard, and passes the guarded and excused forms of each."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools",
                       "check_event_guards.py")

HEADER = """
#pragma once
#include <QWidget>
#include <QStyledItemDelegate>
class TWin : public QWidget {
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override { OnKey(event->key()); }
public:
    std::function<void(int)> OnKey;
};
class TDelegate : public QStyledItemDelegate {
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override;
    std::function<void(int)> OnDrawItem;
};
"""

# (what, the body of the source file, whether the checker must find it)
CASES = [
    ("a bare connect", "void f(QObject *a) { connect(a, &QObject::destroyed, a, [] {}); }", True),
    ("a connect through the guard", "void f(QObject *a) { Connect(a, &QObject::destroyed, a, [] {}); }", False),
    ("a timer without Guarded", "void f(QObject *a) { QTimer::singleShot(0, a, [] {}); }", True),
    ("a queued call without Guarded",
     "void f(QObject *a) { QMetaObject::invokeMethod(a, [] {}, Qt::QueuedConnection); }", True),
    ("callOnTimeout without Guarded", "void f(QTimer *t) { t->callOnTimeout([] {}); }", True),
    ("callOnTimeout through the guard", "void f(QTimer *t) { t->callOnTimeout(Guarded([] {})); }", False),
    ("a menu entry's lambda", "void f(QMenu *m, QObject *o) {\n m->addAction(QStringLiteral(\"&Neu\"), o, [] {\n });\n}",
     True),
    ("a menu entry's member", "void f(QMenu *m, TWin *o) { m->addAction(QIcon(), QString(), o, &TWin::close); }", True),
    ("a menu entry through the guard",
     "void f(QMenu *m, QObject *o) { m->addAction(QString(), o, Guarded([] {})); }", False),
    ("a menu entry without a callable", "void f(QMenu *m, QAction *a) { m->addAction(a); }", False),
    ("a shortcut's lambda", "void f(QWidget *w) { new QShortcut(QKeySequence(), w, [] {}); }", True),
    ("a shortcut through the guard", "void f(QWidget *w) { new QShortcut(QKeySequence(), w, Guarded([] {})); }",
     False),
    ("an event override outside the guard", "void TWin::paintEvent(QPaintEvent *event)\n{\n    draw();\n}", True),
    ("an event override in the guard",
     "void TWin::paintEvent(QPaintEvent *event)\n{\n    RunGuardedDeferred([&] { draw(); });\n}", False),
    ("an event filter outside the guard",
     "bool TWin::eventFilter(QObject *watched, QEvent *event)\n{\n    return false;\n}", True),
    ("an event filter in the guard",
     "bool TWin::eventFilter(QObject *watched, QEvent *event)\n{\n    return RunGuarded(true, [&] { return false; });\n}",
     False),
    ("an excused event override",
     "// unguarded: draws what is in memory\nvoid TWin::paintEvent(QPaintEvent *event)\n{\n    draw();\n}", False),
    ("a delegate's paint that fires an event",
     "void TDelegate::paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const\n{\n"
     "    if (OnDrawItem)\n        OnDrawItem(i.row());\n}", True),
    ("a delegate's paint that fires no event",
     "void TDelegate::paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const\n{\n"
     "    p->drawText(o.rect, QString());\n}", False),
]


def run_checker(source, header=""):
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src", "forms")
        os.makedirs(src)
        with open(os.path.join(src, "TWin.h"), "w", encoding="utf-8") as f:
            f.write(header)
        with open(os.path.join(src, "TWin.cpp"), "w", encoding="utf-8") as f:
            f.write('#include "TWin.h"\n' + source + "\n")
        result = subprocess.run([sys.executable, CHECKER, os.path.join(root, "src")], capture_output=True, text=True)
        return result.returncode, result.stdout


class CheckEventGuards(unittest.TestCase):
    def test_each_way_in(self):
        for what, source, found in CASES:
            with self.subTest(what):
                code, output = run_checker(source, "#pragma once\n#include <QWidget>\nclass TWin : public QWidget {\n"
                                           "    void paintEvent(QPaintEvent *) override;\n"
                                           "    bool eventFilter(QObject *, QEvent *) override;\n};\n"
                                           "class TDelegate : public QStyledItemDelegate {\n"
                                           "    void paint(QPainter *, const QStyleOptionViewItem &, "
                                           "const QModelIndex &) const override;\n};\n")
                self.assertEqual(code != 0, found, output)
                if found:
                    self.assertIn("TWin.cpp", output)

    def test_an_inline_event_override_in_a_header(self):
        code, output = run_checker("", HEADER)
        self.assertNotEqual(code, 0)
        self.assertIn("TWin.h:8: an event override (keyPressEvent)", output)


if __name__ == "__main__":
    unittest.main()
