#pragma once

#include <QApplication>

// The application object. An error that escapes an event handler is shown in the application's
// error box and the program goes on, instead of ending it.
class TApplication : public QApplication {
    Q_OBJECT
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};
