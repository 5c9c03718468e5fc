#pragma once
// Answers the modal dialogs that code under test opens: records each one's class, title and text,
// then lets the test's answer close it (rejected when no answer is given).

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>

class ModalDialogCatcher : public QObject
{
public:
    struct Seen
    {
        QString className;
        QString title;
        QString text;
    };

    explicit ModalDialogCatcher(std::function<void(QDialog*)> answer = {})
        : answer(std::move(answer))
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, this, [this]() { poll(); });
        timer.start();
    }

    QVector<Seen> seen;

private:
    void poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        Seen entry { QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle(),
            QString() };
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            entry.text = box->text();
        seen.append(entry);
        if (answer)
            answer(dialog);
        else
            dialog->reject();
    }

    std::function<void(QDialog*)> answer;
    QTimer timer;
};
