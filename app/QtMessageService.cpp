/*
 * Implements the message service with modal Qt dialogs parented to the active window, which is
 * null when no window is active. Each call blocks until its box closes.
 */
#include "app/QtMessageService.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace lu::app {

namespace {
QWidget *parentWindow() { return QApplication::activeWindow(); }
}

void QtMessageService::error(const QString &title, const QString &text)
{
    QMessageBox::critical(parentWindow(), title, text, QMessageBox::Ok);
}

void QtMessageService::information(const QString &title, const QString &text)
{
    QMessageBox::information(parentWindow(), title, text, QMessageBox::Ok);
}

void QtMessageService::warning(const QString &title, const QString &text)
{
    QMessageBox::warning(parentWindow(), title, text, QMessageBox::Ok);
}

bool QtMessageService::question(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel, parentWindow());
    box.setDefaultButton(QMessageBox::Cancel);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Cancel is the default button, so Enter or closing the box gives false.
    return box.exec() == QMessageBox::Ok;
}

QString QtMessageService::input(const QString &title, const QString &prompt, const QString &value)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(parentWindow(), title, prompt, QLineEdit::Normal, value, &ok);
    // A cancelled dialog returns the starting value, so callers cannot tell a cancel from an
    // unchanged accept.
    return ok ? answer : value;
}

} // namespace lu::app
