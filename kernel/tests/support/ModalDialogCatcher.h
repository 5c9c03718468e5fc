#pragma once
// Answers the modal dialogs that code under test opens: records each one's class, title and text,
// then lets the test's answer close it (rejected when no answer is given). Made with eFailOnAny, every
// dialog is unexpected: it fails the test and is rejected. A dialog that the answer leaves open is
// closed after a few tries and fails the test, so a test never hangs on a dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>

class ModalDialogCatcher : public QObject
{
public:
    enum Mode { eRecord = 0, eFailOnAny = 1 };

    struct Seen
    {
        QString className;
        QString title;
        QString text;
    };

    explicit ModalDialogCatcher(std::function<void(QDialog*)> answer = {})
        : answer(std::move(answer))
    {
        start();
    }

    explicit ModalDialogCatcher(Mode mode)
        : mode(mode)
    {
        start();
    }

    QVector<Seen> seen;

private:
    // Tries the answer gets on one dialog before the catcher closes it itself.
    static constexpr int maximumTries = 20;

    void start()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, this, [this]() { poll(); });
        timer.start();
    }

    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            current = nullptr;
            return;
        }
        if (modal == current) {
            if (++tries < maximumTries)
                return;
            ADD_FAILURE() << "The modal dialog \"" << modal->windowTitle().toStdString()
                          << "\" stayed open after its answer";
            close(modal);
            return;
        }
        current = modal;
        tries = 0;
        Seen entry { QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle(), QString() };
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            entry.text = box->text();
        seen.append(entry);
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (mode == eFailOnAny || !dialog) {
            ADD_FAILURE() << "Unexpected modal dialog " << entry.className.toStdString() << " \""
                          << entry.title.toStdString() << "\": " << entry.text.toStdString();
            close(modal);
        } else if (answer) {
            answer(dialog);
        } else {
            dialog->reject();
        }
    }

    static void close(QWidget* modal)
    {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }

    Mode mode = eRecord;
    std::function<void(QDialog*)> answer;
    QTimer timer;
    QPointer<QWidget> current;
    int tries = 0;
};
