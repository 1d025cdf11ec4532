// Column layouts of TSortListView in the settings file, and row printing.
//
// The layout stream is the one every list of the program shares: values led
// by the one-byte tags of the VCL writer (integers with tag 2, 3 or 4 and 1,
// 2 or 4 little-endian bytes, Booleans as tag 8 or 9): the column count n,
// the display order (the OrgIndex shown at each position), n pairs of
// Width and OldWidth in design order, the sort column in design order and
// the sort direction.

#include "OwnerForm.h"
#include "RowPrinter.h"
#include "TMyMemIniFile.h"
#include "TSortListView.h"

#include <QLoggingCategory>
#include <QPainter>

#include <optional>
#include <set>

Q_LOGGING_CATEGORY(lcListLayout, "tvx.controls.lists.layout")

namespace {

enum : char { tagInt8 = 2, tagInt16 = 3, tagInt32 = 4, tagFalse = 8, tagTrue = 9 };

void writeInteger(QByteArray &out, int value)
{
    if (value >= -128 && value <= 127) {
        out.append(char(tagInt8));
        out.append(char(value));
    } else if (value >= -32768 && value <= 32767) {
        out.append(char(tagInt16));
        out.append(char(value & 0xFF));
        out.append(char((value >> 8) & 0xFF));
    } else {
        out.append(char(tagInt32));
        for (int shift = 0; shift < 32; shift += 8)
            out.append(char((unsigned(value) >> shift) & 0xFF));
    }
}

class LayoutReader
{
public:
    explicit LayoutReader(const QByteArray &data)
        : m_data(data)
    { }

    std::optional<int> integer()
    {
        if (m_pos >= m_data.size())
            return std::nullopt;
        const char tag = m_data[m_pos++];
        const int size = tag == tagInt8 ? 1 : tag == tagInt16 ? 2 : tag == tagInt32 ? 4 : 0;
        if (size == 0 || m_pos + size > m_data.size())
            return std::nullopt;
        unsigned value = 0;
        for (int i = 0; i < size; ++i)
            value |= unsigned(quint8(m_data[m_pos + i])) << (8 * i);
        m_pos += size;
        if (size == 1)
            return int(qint8(value));
        if (size == 2)
            return int(qint16(value));
        return int(qint32(value));
    }

    std::optional<bool> boolean()
    {
        if (m_pos >= m_data.size())
            return std::nullopt;
        const char tag = m_data[m_pos++];
        if (tag != tagFalse && tag != tagTrue)
            return std::nullopt;
        return tag == tagTrue;
    }

private:
    const QByteArray &m_data;
    qsizetype m_pos = 0;
};

// Stored layouts are bounded: a count beyond this is a damaged value.
constexpr int maxStoredColumns = 1000;

struct StoredLayout
{
    std::vector<int> order;
    std::vector<std::pair<int, int>> widths;
    int sortColumn = -1;
    bool descending = false;
};

// Reads the whole stream before anything is applied; the order must name
// each of the current columns once (entries beyond the current count are
// dropped, new columns take their design positions).
std::optional<StoredLayout> parseLayout(const QByteArray &data, int columnCount)
{
    LayoutReader reader(data);
    const auto n = reader.integer();
    if (!n || *n < 0 || *n > maxStoredColumns)
        return std::nullopt;
    StoredLayout layout;
    layout.order.resize(size_t(columnCount));
    for (int i = 0; i < columnCount; ++i)
        layout.order[size_t(i)] = i;
    std::set<int> seen;
    for (int i = 0; i < *n; ++i) {
        const auto entry = reader.integer();
        if (!entry)
            return std::nullopt;
        if (i >= columnCount)
            continue;
        if (*entry < 0 || *entry >= columnCount || !seen.insert(*entry).second)
            return std::nullopt;
        layout.order[size_t(i)] = *entry;
    }
    for (int i = *n; i < columnCount; ++i)
        if (!seen.insert(i).second)
            return std::nullopt;
    for (int i = 0; i < *n; ++i) {
        const auto width = reader.integer();
        const auto oldWidth = reader.integer();
        if (!width || !oldWidth)
            return std::nullopt;
        if (i < columnCount)
            layout.widths.emplace_back(*width, *oldWidth);
    }
    const auto sortColumn = reader.integer();
    const auto descending = reader.boolean();
    if (!sortColumn || !descending)
        return std::nullopt;
    layout.sortColumn = *sortColumn;
    layout.descending = *descending;
    return layout;
}

QString layoutSection(const QWidget *control)
{
    const QWidget *form = OwnerForm(control);
    return form ? form->objectName() : QString();
}

} // namespace

QByteArray TSortListView::WriteLayout()
{
    QByteArray out;
    const int n = Columns().Count();
    writeInteger(out, n);
    std::vector<int> order;
    for (int i = 0; i < n; ++i) {
        order.push_back(Columns()[i]->OrgIndex);
        writeInteger(out, Columns()[i]->OrgIndex);
    }
    // In design order the sort column follows its arrow to its design
    // position.
    Header()->SortByOrgIndex();
    for (int i = 0; i < n; ++i) {
        writeInteger(out, Columns()[i]->Width());
        writeInteger(out, Columns()[i]->OldWidth);
    }
    writeInteger(out, SortColumn);
    out.append(char(SortDescending ? tagTrue : tagFalse));
    Header()->ApplyOrder(order);
    return out;
}

bool TSortListView::ReadLayout(const QByteArray &stream)
{
    const int count = Columns().Count();
    const auto layout = parseLayout(stream, count);
    if (!layout)
        return false;
    Header()->SortByOrgIndex();
    Columns().BeginUpdate();
    for (size_t j = 0; j < layout->widths.size(); ++j) {
        Columns()[int(j)]->SetWidth(layout->widths[j].first);
        Columns()[int(j)]->OldWidth = layout->widths[j].second;
    }
    Columns().EndUpdate();
    SortByColumn(layout->sortColumn);
    SortDescending = layout->descending;
    Header()->ApplyOrder(layout->order);
    // Setting the same column again reverses the direction back to the
    // stored one and sorts.
    SortDescending = !SortDescending;
    SetSortColumn(SortColumn);
    return true;
}

void TSortListView::SaveLayout(TMyMemIniFile *iniFile)
{
    if (!iniFile)
        return;
    const QByteArray stream = WriteLayout();
    iniFile->WriteBinary(layoutSection(this), objectName(), stream.constData(), int(stream.size()));
}

void TSortListView::ApplyDesignLayout()
{
    Columns().BeginUpdate();
    for (int i = 0; i < Columns().Count(); ++i) {
        TSLVHeaderSection *section = Columns()[i];
        if (!section->Visible() && section->Width() > 0) {
            section->OldWidth = section->Width();
            section->SetWidthDirect(0);
        }
    }
    Header()->SectionsChanged();
    Columns().EndUpdate();
}

void TSortListView::LoadLayout(const TMyMemIniFile *iniFile)
{
    if (!iniFile)
        return;
    const QString section = layoutSection(this);
    const int size = iniFile->ReadBinarySize(section, objectName());
    QByteArray stream(size, '\0');
    if (size <= 0 || !iniFile->ReadBinary(section, objectName(), stream.data(), size)) {
        ApplyDesignLayout();
    } else if (!ReadLayout(stream)) {
        // A damaged value must not take the window down: the list shows
        // its design layout and the next save replaces the value.
        qCWarning(lcListLayout) << "damaged column layout" << section << objectName();
        StandardView();
    }
    viewport()->update();
}

void TSortListView::StandardView()
{
    Header()->SortByOrgIndex();
    Columns().BeginUpdate();
    for (int i = 0; i < Columns().Count(); ++i) {
        TSLVHeaderSection *section = Columns()[i];
        section->NewIndex = section->OrgIndex;
        if (section->Visible()) {
            section->SetWidth(section->OrgWidth);
        } else {
            section->SetWidthDirect(0);
            section->OldWidth = section->OrgWidth;
        }
    }
    Header()->SectionsChanged();
    Columns().EndUpdate();
    viewport()->update();
}

void TSortListView::PrintRow(RowPrinter &printer, int x, int y, const std::vector<int> &widths, int row)
{
    QPainter *canvas = printer.GetCanvas();
    if (!canvas)
        return;
    const QFontMetrics metrics = canvas->fontMetrics();
    const int lineHeight = metrics.height();
    const int gap = metrics.horizontalAdvance(QLatin1Char('n'));
    for (int i = 0; i < Columns().Count(); ++i) {
        const QString text = GetCellText(i, row, false);
        if (size_t(i) >= widths.size()) {
            x = printer.TextOutAligned(x, y, 0, text);
            continue;
        }
        const int w = widths[size_t(i)];
        const QRect rect(x, y, std::abs(w) - gap, lineHeight);
        if (rect.width() > 0 && !text.isEmpty()) {
            const Qt::Alignment alignment = w < 0 ? Qt::AlignRight : Qt::AlignLeft;
            canvas->drawText(rect, int(alignment | Qt::AlignVCenter | Qt::TextSingleLine),
                metrics.elidedText(text, Qt::ElideRight, rect.width()));
        }
        x = rect.x() + rect.width() + gap;
    }
}
