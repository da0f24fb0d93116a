/*
 * Shows a Qt file dialog for opening or saving, built from the component's Title, Width, Height,
 * Filter, FilterIndex and FileName. RunModal creates the dialog, and the virtual Prepare then sets
 * the open or save mode. RunModal then turns the "|"-separated Filter into Qt name filters. When
 * the selected filter is the executable pattern, it installs a proxy model that lists folders and
 * executable files. On acceptance, the first selected file's absolute path is written back to
 * FileName.
 */
#include "TOpenDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QJsonValue>
#include <QSortFilterProxyModel>

namespace {

constexpr const char* kExecutablePattern = "*.exe";

// Shows folders and the files the user may execute.
class ExecutableFilter : public QSortFilterProxyModel {
public:
    explicit ExecutableFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        // Without a QFileSystemModel as the source, every row is kept.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        // Decided by the file's executable permission and not by its name, so files without an
        // extension are listed.
        return info.isDir() || info.isExecutable();
    }
};

struct FilterLine {
    QString description;
    QString pattern;
};

QList<FilterLine> ParseFilter(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QList<FilterLine> lines;
    // Pairs are taken two parts at a time, and a trailing description without a pattern is
    // dropped; for example "Text|*.txt|All" gives one line.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        lines.append({parts[i], parts[i + 1]});
    return lines;
}

QString NameFilter(const FilterLine& line)
{
    // "Programs|*.exe" becomes "Programs (*)", so Qt's name matching lets every file through and
    // the proxy alone narrows the list to executables.
    const QString pattern = line.pattern == kExecutablePattern ? QStringLiteral("*") : line.pattern;
    return line.description + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

}

std::uint32_t TOpenDialog::RunModal()
{
    QFileDialog dialog(QApplication::activeWindow());
    // Qt uses a proxy model only in its own, non-native dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QString::fromStdString(Title));
    dialog.resize(Width, Height);
    Prepare(dialog);

    const QList<FilterLine> lines = ParseFilter(Filter);
    QStringList nameFilters;
    for (const FilterLine& line : lines)
        nameFilters << NameFilter(line);
    dialog.setNameFilters(nameFilters);
    // FilterIndex counts from 1; an index outside the filters keeps Qt's default selection and
    // installs no proxy.
    const int index = FilterIndex - 1;
    if (index >= 0 && index < lines.size()) {
        dialog.selectNameFilter(nameFilters[index]);
        if (lines[index].pattern == kExecutablePattern)
            dialog.setProxyModel(new ExecutableFilter(&dialog));   // the dialog owns its proxy
    }
    if (!FileName.empty())
        dialog.selectFile(QString::fromStdString(FileName));

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return mrCancel;
    // Made absolute so that FileName holds a full path whatever the dialog returned.
    FileName = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath().toStdString();
    return mrOK;
}

void TOpenDialog::Prepare(QFileDialog& dialog) const
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
}

void TSaveDialog::Prepare(QFileDialog& dialog) const
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
}

void TOpenDialog::ReadProperty(const std::string& property, const QJsonValue& value)
{
    if (property == "Filter")
        Filter = value.toString().toStdString();
    else
        TComponent::ReadProperty(property, value);
}
