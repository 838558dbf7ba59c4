// Where the user wants a song saved: the platform's save dialog, or what a
// test answers in its place.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tunelark {

// Returns the chosen path, or an empty string when the user cancelled.
// `proposed` is the folder and the file name to start with.
using SavePathChooser = std::function<QString(QWidget* parent, const QString& proposed)>;

QString ChooseSavePathWithDialog(QWidget* parent, const QString& proposed);

}  // namespace tunelark
