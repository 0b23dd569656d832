#pragma once
// File > "Import Data..." > "Scattered Survey Points (GPS)...": the point
// file's first lines and its column mapping, the coordinate system, the
// spacing, units, heading (auto or typed) and origin, and what the stations
// would be (extent, station count, points outside) before anything is
// imported.

#include <QDialog>
#include <string>

#include "geo/grid_import.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTimer;

namespace tarnwick {

class GpsImportDialog : public QDialog {
    Q_OBJECT
public:
    // `bytes` are the point file's, read within the text file limits.
    GpsImportDialog(const QString& fileName, std::string bytes, const geo::GridOptions& initial, QWidget* parent);
    // What the controls ask for; nothing while one of them is unreadable.
    std::optional<geo::GridOptions> options() const;
    // The summary under the controls, as last worked out.
    QString summary() const;

private:
    void refresh();

    std::string bytes_;
    QPlainTextEdit* preview_;
    QLineEdit* columns_;
    QLabel* mapping_;
    QLineEdit* crs_;
    QSpinBox* spacing_;
    QComboBox* units_;
    QCheckBox* autoHeading_;
    QDoubleSpinBox* heading_;
    QLineEdit* origin_;
    QLabel* summary_;
    QPushButton* importButton_;
    QTimer* delay_;
};

}  // namespace tarnwick
