/*
 * Implements the three-level systems tree control and the object that builds, walks and reorders
 * its nodes. SystemsTree puts the root and category nodes on a SystemsTreeWidget and then
 * registers itself as the widget's controller. The widget passes mouse presses, moves and releases
 * to the controller, which decides whether a system node may move and then moves it. The two sides
 * name the dragged node by its absolute index in tree order (root 0), stored in the widget as the
 * drag tag. Changes made from code run inside QuietTree, so they neither repaint midway nor emit
 * selection signals.
 */
#include "editing/SystemsTree.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// Apply writes the caller's data pointer as a quintptr and the two image indices under these
// roles, and Fill reads them back from the same roles.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;

// An item with no stored data gives an invalid QVariant, whose quintptr value is 0, so the result
// is nullptr.
const void* DataOf(const QTreeWidgetItem* item) {
    return reinterpret_cast<const void*>(item->data(0, kDataRole).value<quintptr>());
}

// The next node in tree order (children first, then siblings, then the parents' siblings).
QTreeWidgetItem* NextInTreeOrder(QTreeWidgetItem* item) {
    if (item->childCount() > 0) return item->child(0);
    // With no children, climbs until some ancestor has a later sibling. The walk ends at the top
    // level, so it covers only the subtree of a top-level item. Example: with root > A(a1), B, the
    // node after a1 is B.
    while (item) {
        QTreeWidgetItem* parent = item->parent();
        if (!parent) return nullptr;
        const int i = parent->indexOfChild(item);
        if (i + 1 < parent->childCount()) return parent->child(i + 1);
        item = parent;
    }
    return nullptr;
}

// Keeps the tree from repainting and from telling of selection changes while code works on it.
class QuietTree {
public:
    // Updates stay disabled for the object's lifetime. The QSignalBlocker member restores the
    // tree's earlier signal-blocking state when it is destroyed.
    explicit QuietTree(QTreeWidget* tree) : tree_(tree), blocker_(tree) { tree_->setUpdatesEnabled(false); }
    ~QuietTree() { tree_->setUpdatesEnabled(true); }

private:
    QTreeWidget* tree_;
    QSignalBlocker blocker_;
};

} // namespace

// ---- The control --------------------------------------------------------------------------------

SystemsTreeWidget::SystemsTreeWidget(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("tvwSystems"));
    setAccessibleName(QStringLiteral("Systems"));
    setHeaderHidden(true);
    setColumnCount(1);
    // The root has no expand decoration, which fits the root never collapsing.
    setRootIsDecorated(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The selection stays visible when the tree loses the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    // Code changes the selection with signals blocked, so this signal comes from the person. The
    // flag tells mousePressEvent that the base class has already reported the press.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        selectionSignalled_ = true;
        emit selectionChangedByPerson();
    });
    // Collapsing is false for the root, so a collapsed root is reopened at once. Category nodes
    // may stay collapsed.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!SystemsTree::Collapsing(item)) item->setExpanded(true);
    });
}

// An index out of range, including the default -1, gives an empty icon.
QIcon SystemsTreeWidget::Image(int index) const {
    return index >= 0 && size_t(index) < images_.size() ? images_[size_t(index)] : QIcon();
}

// Takes index steps from the root. With root, A(a1, a2), B, index 3 gives a2 (root 0, A 1, a1 2,
// a2 3). An index past the last node gives null.
QTreeWidgetItem* SystemsTreeWidget::ItemAtAbsoluteIndex(int index) const {
    if (index < 0 || topLevelItemCount() == 0) return nullptr;
    QTreeWidgetItem* item = topLevelItem(0);
    for (int i = 0; item && i < index; ++i) item = NextInTreeOrder(item);
    return item;
}

// A linear walk from the root. Null, or a node outside the first top-level subtree, gives -1.
int SystemsTreeWidget::AbsoluteIndex(const QTreeWidgetItem* item) const {
    int i = 0;
    for (QTreeWidgetItem* it = topLevelItemCount() ? topLevelItem(0) : nullptr; it;
         it = NextInTreeOrder(it), ++i)
        if (it == item) return i;
    return -1;
}

// The persistent index follows the item when rows shift, and becomes invalid, giving null, once
// the item is removed.
QTreeWidgetItem* SystemsTreeWidget::DropTarget() const {
    return dragging_ ? itemFromIndex(dropTarget_) : nullptr;
}

void SystemsTreeWidget::mousePressEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // MouseDown also records the pressed node's absolute index as the drag tag. Any press that is
    // not the left button on a system node leaves dragging_ false.
    dragging_ = controller_ && controller_->MouseDown(item, event->button());
    // Cleared before the base class handles the press, so the selection lambda can show whether
    // the press already emitted the signal.
    selectionSignalled_ = false;
    QTreeWidget::mousePressEvent(event);
    // A click on the node that is already selected counts as much as a new selection: what the
    // form shows of it may have changed since.
    if (item && !selectionSignalled_) emit selectionChangedByPerson();
}

void SystemsTreeWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    // The left button is no longer held, so the move ends and the event goes on to the base class
    // as usual.
    if (!(event->buttons() & Qt::LeftButton)) {
        EndDrag();
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    // The selection stays on the moving system: the base class would follow the pointer with it.
    const QPoint pos = event->position().toPoint();
    // At the top or bottom edge the tree scrolls on, so that a system out of sight can be reached.
    QScrollBar* bar = verticalScrollBar();
    // Each move event inside the margin scrolls one step, so a pointer held still does not keep
    // scrolling.
    if (pos.y() < autoScrollMargin())
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (pos.y() > viewport()->height() - autoScrollMargin())
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QTreeWidgetItem* target = itemAt(pos);
    const bool allowed = controller_ && controller_->DragOver(target);
    viewport()->setCursor(allowed ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    // Over the dragged node itself no line is shown, since a drop there moves nothing.
    ShowDropTarget(allowed && target != ItemAtAbsoluteIndex(dragTag_) ? target : nullptr);
}

void SystemsTreeWidget::mouseReleaseEvent(QMouseEvent* event) {
    bool moved = false;
    // The target is checked again at the release point, because DragDrop must only see an allowed
    // target.
    if (dragging_ && event->button() == Qt::LeftButton) {
        EndDrag();
        QTreeWidgetItem* target = itemAt(event->position().toPoint());
        // Released where it was pressed, it is a plain click and the tree stays as it is.
        if (target && target != ItemAtAbsoluteIndex(dragTag_) && controller_ && controller_->DragOver(target))
            moved = controller_->DragDrop(target);
    }
    QTreeWidget::mouseReleaseEvent(event);
    // Emitted only when DragDrop reports that the node actually moved.
    if (moved) emit dropped();
}

void SystemsTreeWidget::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    const QTreeWidgetItem* target = DropTarget();
    const QTreeWidgetItem* dragged = ItemAtAbsoluteIndex(dragTag_);
    if (!target || !dragged) return;
    // A line where the system will stand: after a later node, before an earlier one.
    const QRect rect = visualItemRect(target);
    // Example: dragging index 2 onto index 4 draws at the target's bottom, and onto index 1 at its
    // top. This matches where DragDrop inserts.
    const int y = AbsoluteIndex(dragged) < AbsoluteIndex(target) ? rect.bottom() : rect.top();
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
    painter.drawLine(rect.left(), y, viewport()->width(), y);
}

void SystemsTreeWidget::ShowDropTarget(QTreeWidgetItem* target) {
    const QPersistentModelIndex index(target ? indexFromItem(target) : QModelIndex());
    // Repaints only when the target changes, so repeated moves over one node cause no extra
    // painting.
    if (index == dropTarget_) return;
    dropTarget_ = index;
    viewport()->update();
}

void SystemsTreeWidget::EndDrag() {
    dragging_ = false;
    viewport()->unsetCursor();
    ShowDropTarget(nullptr);
}

void SystemsTreeWidget::keyPressEvent(QKeyEvent* event) {
    if (dragging_) {
        // Escape gives the move up; the system stays where it was.
        if (event->key() == Qt::Key_Escape) EndDrag();
        // During a move every key is swallowed, so arrows cannot change the selection under the
        // drag.
        return;
    }
    QTreeWidgetItem* item = currentItem();
    // A system node is on the third level: its parent is a category whose parent is the root.
    const bool systemNode = item && item->parent() && item->parent()->parent();
    if (systemNode && item->isSelected()) {
        if (event->key() == Qt::Key_Delete) {
            emit deleteRequested();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            emit editRequested();
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

// ---- The managing object ------------------------------------------------------------------------

SystemsTree::SystemsTree(const TreeSettings& settings, SystemsTreeWidget* tree) {
    // Without a control or root text the object stays in state 0, and Ready() fails every later
    // operation.
    if (!tree || settings.RootText.isEmpty()) return;
    // State 1 means building, so AddChildNode works before Ready() does. State 2 means built, and
    // 0 means failed.
    state_ = 1;
    tree_ = tree;
    categoryNodes_.assign(settings.Categories.size(), nullptr);
    {
        QuietTree quiet(tree_);
        // Detached and the drag tag cleared before clear(), since the items the old tag and
        // controller referred to go away.
        tree_->SetController(nullptr);
        tree_->SetDragTag(0);
        tree_->clear();
        auto* root = new QTreeWidgetItem(tree_);
        TreeNodeRecord rootNode;
        rootNode.ImageIndex = settings.ImageIndex;
        rootNode.SelectedIndex = settings.SelectedIndex;
        rootNode.Text = settings.RootText;
        rootNode.Selected = true;
        Apply(root, rootNode);
        for (size_t i = 0; i < settings.Categories.size(); ++i) {
            const TreeCategory& c = settings.Categories[i];
            TreeNodeRecord node;
            node.ImageIndex = c.ImageIndex;
            node.SelectedIndex = c.SelectedIndex;
            node.Text = c.Text;
            categoryNodes_[i] = AddChildNode(node, root);
            // A category with empty text stops the build in state 0, leaving a partial tree and no
            // controller on the control.
            if (!categoryNodes_[i]) {
                state_ = 0;
                return;
            }
        }
        root->setExpanded(true);
    }
    tree_->SetController(this);
    state_ = 2;
}

SystemsTree::~SystemsTree() {
    // Only detaches the control. The items stay in the tree.
    if (tree_) tree_->SetController(nullptr);
}

void SystemsTree::Apply(QTreeWidgetItem* item, const TreeNodeRecord& node) {
    // Each property is written only when it differs, so applying the same record again changes
    // nothing.
    if (DataOf(item) != node.Data) item->setData(0, kDataRole, QVariant::fromValue(quintptr(node.Data)));
    // A new item has an invalid QVariant here, which differs from any int, so its first Apply
    // always sets the icon.
    if (item->data(0, kImageRole) != node.ImageIndex) {
        item->setData(0, kImageRole, node.ImageIndex);
        item->setIcon(0, tree_->Image(node.ImageIndex));
    }
    if (item->data(0, kSelectedImageRole) != node.SelectedIndex)
        item->setData(0, kSelectedImageRole, node.SelectedIndex);
    if (item->text(0) != node.Text) {
        item->setText(0, node.Text);
        item->setData(0, Qt::AccessibleTextRole, node.Text);
    }
    // Selected only ever adds the selection. False never clears it, which UpdateRoot relies on.
    if (node.Selected && !item->isSelected()) {
        tree_->clearSelection();
        tree_->setCurrentItem(item);
        item->setSelected(true);
    }
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (item->flags() != flags) item->setFlags(flags);
}

QTreeWidgetItem* SystemsTree::AddChildNode(const TreeNodeRecord& node, QTreeWidgetItem* parent) {
    // Gated on state_ rather than Ready(), so the constructor can use it while building. Empty
    // text is refused.
    if (state_ == 0 || !parent || node.Text.isEmpty()) return nullptr;
    auto* item = new QTreeWidgetItem(parent);
    Apply(item, node);
    return item;
}

QTreeWidgetItem* SystemsTree::AddNode(const TreeNodeRecord& node) {
    // Category indices are 0-based positions in TreeSettings::Categories.
    if (!Ready() || node.Category < 0 || node.Category >= CategoryCount()) return nullptr;
    QuietTree quiet(tree_);
    QTreeWidgetItem* item = AddChildNode(node, categoryNodes_[size_t(node.Category)]);
    if (item) {
        lastAdded_ = item;
        item->parent()->setExpanded(true);
    }
    return item;
}

bool SystemsTree::IsSystemNode(const QTreeWidgetItem* item) const {
    // True only for a node whose parent is one of the category nodes.
    return item && item->parent() && CategoryOf(item, false) >= 0;
}

void SystemsTree::Fill(TreeNodeRecord& node, QTreeWidgetItem* item, int category) const {
    node.Category = category;
    node.Data = DataOf(item);
    node.ImageIndex = item->data(0, kImageRole).toInt();
    node.SelectedIndex = item->data(0, kSelectedImageRole).toInt();
    node.Selected = item->isSelected();
    node.Text = item->text(0);
}

bool SystemsTree::First(TreeNodeRecord& node) {
    if (!Ready()) return false;
    for (size_t c = 0; c < categoryNodes_.size(); ++c) {
        // categoryNodes_ are all non-null once Ready(), so dereferencing is sound. The cursor
        // lands on the first child of the first non-empty category.
        if (categoryNodes_[c]->childCount() == 0) continue;
        cursor_ = categoryNodes_[c]->child(0);
        Fill(node, cursor_, int(c));
        return true;
    }
    return false;
}

bool SystemsTree::Next(TreeNodeRecord& node) {
    if (!Ready() || !cursor_) return false;
    // Continues in tree order from the cursor and skips category nodes, so it passes from the last
    // system of one category to the first of the next.
    for (QTreeWidgetItem* it = NextInTreeOrder(cursor_); it; it = NextInTreeOrder(it)) {
        if (!IsSystemNode(it)) continue;
        cursor_ = it;
        Fill(node, it, CategoryOf(it, false));
        return true;
    }
    return false;
}

bool SystemsTree::FindByData(const void* data, TreeNodeRecord& node) {
    // A match leaves the cursor on the found node, ready for UpdateCurrent or DeleteCurrent.
    for (bool ok = First(node); ok; ok = Next(node))
        if (node.Data == data) return true;
    return false;
}

int SystemsTree::CategoryOf(const QTreeWidgetItem* item, bool includeCategories) const {
    if (!Ready() || !item) return -1;
    for (size_t c = 0; c < categoryNodes_.size(); ++c) {
        if (item->parent() == categoryNodes_[c]) return int(c);
        if (includeCategories && item == categoryNodes_[c]) return int(c);
    }
    return -1;
}

bool SystemsTree::GetSelected(TreeNodeRecord& node) const {
    if (!Ready()) return false;
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    if (selected.isEmpty()) return false;
    // The root gives category -1, and a category node gives its own index.
    Fill(node, selected.first(), CategoryOf(selected.first(), true));
    return true;
}

bool SystemsTree::DeleteCurrent() {
    if (!Ready() || !cursor_) return false;
    QuietTree quiet(tree_);
    // Cleared so that LastAddedNode never returns a deleted item.
    if (lastAdded_ == cursor_) lastAdded_ = nullptr;
    const bool wasSelected = cursor_->isSelected();
    // Deleting the item removes it from its parent, and the tree then picks a new current item.
    delete cursor_;
    cursor_ = nullptr;
    // The selection moves on to the node that takes the place, as the person sees it.
    if (wasSelected && tree_->selectedItems().isEmpty() && tree_->currentItem())
        tree_->currentItem()->setSelected(true);
    return true;
}

bool SystemsTree::UpdateCurrent(const TreeNodeRecord& node) {
    if (!Ready() || !cursor_) return false;
    // Same category: updated in place, keeping its position.
    if (CategoryOf(cursor_, false) == node.Category) {
        QuietTree quiet(tree_);
        Apply(cursor_, node);
        return true;
    }
    // Checked before deleting, so a bad category leaves the node untouched.
    if (node.Category < 0 || node.Category >= CategoryCount()) return false;
    DeleteCurrent();
    // The re-added node is last in its new category and becomes the cursor and the last added
    // node.
    cursor_ = AddNode(node);
    return cursor_ != nullptr;
}

bool SystemsTree::UpdateRoot(const TreeSettings& settings) {
    if (!Ready() || tree_->topLevelItemCount() == 0 || settings.RootText.isEmpty()) return false;
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    TreeNodeRecord node;
    // Fill keeps the root's own data pointer, and only the image indices and text are replaced.
    Fill(node, root, -1);
    node.ImageIndex = settings.ImageIndex;
    node.SelectedIndex = settings.SelectedIndex;
    node.Text = settings.RootText;
    node.Selected = false; // the selection stays where it is
    QuietTree quiet(tree_);
    Apply(root, node);
    return true;
}

// ---- Reordering ---------------------------------------------------------------------------------

bool SystemsTree::MouseDown(QTreeWidgetItem* item, Qt::MouseButton button) {
    if (!Ready() || button != Qt::LeftButton || !IsSystemNode(item)) return false;
    // The root is 0 and only system nodes are accepted, so a tag of 0 can mean no drag.
    tree_->SetDragTag(tree_->AbsoluteIndex(item));
    return true;
}

bool SystemsTree::DragOver(const QTreeWidgetItem* target) const {
    if (!Ready() || tree_->DragTag() == 0 || !target || !target->parent()) return false;
    const QTreeWidgetItem* dragged = tree_->ItemAtAbsoluteIndex(tree_->DragTag());
    // The target must share the dragged node's category. That also keeps category nodes and the
    // root out, as they have no such parent.
    return dragged && IsSystemNode(dragged) && target->parent() == dragged->parent();
}

bool SystemsTree::DragDrop(QTreeWidgetItem* target) {
    if (!Ready()) return false;
    const int tag = tree_->DragTag();
    // The tag is cleared first, so a refused drop also ends the drag.
    tree_->SetDragTag(0);
    QTreeWidgetItem* dragged = tree_->ItemAtAbsoluteIndex(tag);
    if (!target || !dragged || dragged == target || !IsSystemNode(dragged) ||
        target->parent() != dragged->parent())
        return false;
    QuietTree quiet(tree_);
    QTreeWidgetItem* category = dragged->parent();
    // Dropped onto a later node it goes after it, onto an earlier one before it.
    QTreeWidgetItem* insertion = target;
    // Example: with children a, b, c, dragging a onto c finds no node after c, so a is appended,
    // giving b, c, a. Dragging c onto a inserts before a, giving c, a, b.
    if (tree_->AbsoluteIndex(dragged) < tree_->AbsoluteIndex(target)) {
        const int next = category->indexOfChild(target) + 1;
        insertion = next < category->childCount() ? category->child(next) : nullptr;
    }
    // Taken out before the insertion row is looked up, because removal shifts the rows after it.
    category->takeChild(category->indexOfChild(dragged));
    if (insertion)
        category->insertChild(category->indexOfChild(insertion), dragged);
    else
        category->addChild(dragged);
    tree_->clearSelection();
    tree_->setCurrentItem(dragged);
    dragged->setSelected(true);
    return true;
}
