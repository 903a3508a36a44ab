/*
 * Builds the main window's printer list as a QTreeWidget, paints its cells with a private
 * delegate, and turns key releases into a callback. fillPrinterListView and printerListViewRecords
 * are inverses: the model, kind and descriptor of each record go into columns 0 to 2 and come back
 * out of the same columns in row order.
 */
#include "printers/PrinterListView.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace lu::printers {

namespace {
// lvPrinterListCustomDrawItem: the default drawing is off; each cell is painted here.
class PrinterListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        QRect cell = option.rect;
        // The base paint is never called, so only this fill and the text appear, with no style
        // background or focus frame.
        painter->fillRect(cell, selected ? QColor(0, 0, 128) : QColor(Qt::white));
        if (index.column() == 0)
            cell.setWidth(cell.width() + 2); // the caption's rectangle is 2 pixels wider
        painter->setClipRect(cell);
        painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
        painter->setFont(option.font);
        painter->drawText(cell.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

class KeyUpFilter : public QObject {
public:
    KeyUpFilter(QObject *parent, std::function<void()> handler) : QObject(parent), m_handler(std::move(handler)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Fires on every key release, even one that moved nothing; the base returns false, so the
        // view still handles the key.
        if (event->type() == QEvent::KeyRelease && m_handler)
            m_handler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};
} // namespace

QTreeWidget *createPrinterListView(QWidget *parent)
{
    auto *view = new QTreeWidget(parent);
    view->setObjectName(QStringLiteral("lvPrinterList"));
    view->setColumnCount(3);
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setColumnWidth(0, 120);
    view->setColumnWidth(1, 80);
    view->setColumnWidth(2, 140);
    // The delegate is parented to the view and deleted with it.
    view->setItemDelegate(new PrinterListDelegate(view));
    return view;
}

void fillPrinterListView(QTreeWidget *view, const QList<PrinterRecord> &records)
{
    // clear() deletes the previous items; each new item is owned by the view.
    view->clear();
    for (const PrinterRecord &r : records)
        new QTreeWidgetItem(view, {r.model, r.kind, r.descriptor});
}

QList<PrinterRecord> printerListViewRecords(const QTreeWidget *view)
{
    QList<PrinterRecord> out;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = view->topLevelItem(i);
        out << PrinterRecord{item->text(0), item->text(1), item->text(2)};
    }
    return out;
}

void installKeyUpHandler(QTreeWidget *view, std::function<void()> handler)
{
    // The filter is parented to the view, so it lives exactly as long as the view.
    view->installEventFilter(new KeyUpFilter(view, std::move(handler)));
}

} // namespace lu::printers
