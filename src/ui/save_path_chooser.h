// Where the user wants a song saved: the platform's save dialog, or what a
// test answers in its place.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace tunelark {

// Returns the chosen path, or an empty string when the user cancelled.
// `proposed` is the folder and the file name to start with. The dialog
// offers `types` as its file types (none: no choice), `type` the one
// selected at first and, on return, the one chosen.
using SavePathChooser =
    std::function<QString(QWidget* parent, const QString& proposed, const QStringList& types, int& type)>;

QString ChooseSavePathWithDialog(QWidget* parent, const QString& proposed, const QStringList& types, int& type);

}  // namespace tunelark
