/*
 * Paints a precomputed SurfaceDrawing with QPainter from back to front: background, back frame
 * lines, filled mesh cells, then the front frame, axes and labels, so nearer items cover farther
 * ones. renderSurface projects a Surface3D to the given size and paints it onto any paint device.
 * The painter's state is saved and restored around the drawing.
 */
#include "gui/view3d/surface_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QString>

namespace tarnwick {
namespace {

QColor colour(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

QPointF point(ScreenPoint p) {
    return {p.x, p.y};
}

void lines(QPainter& painter, const std::vector<SurfaceLine>& list) {
    for (const SurfaceLine& l : list) painter.drawLine(point(l.a), point(l.b));
}

}  // namespace

void paintSurface(QPainter& painter, const SurfaceDrawing& d) {
    painter.save();
    painter.fillRect(QRectF(0, 0, d.width, d.height), colour(d.background));

    QPen frame(colour(d.frameColor));
    // Cosmetic pens stay one pixel wide whatever transform the painter has.
    frame.setCosmetic(true);
    painter.setPen(frame);
    lines(painter, d.backFrame);

    // The mesh cells, farthest first, each outlined by the mesh.
    QColor meshColour = colour(d.meshColor);
    // The mesh opacity becomes the pen's alpha, so the cell outlines can be made partly
    // transparent.
    meshColour.setAlphaF(static_cast<float>(d.meshOpacity));
    QPen mesh(meshColour);
    mesh.setCosmetic(true);
    painter.setPen(mesh);
    QPointF corners[4];
    Rgb last{-1, -1, -1};
    for (const SurfaceCell& cell : d.cells) {
        // The brush changes only when a cell's fill differs from the previous one, which cuts
        // brush changes when neighbouring cells share a colour.
        if (!(cell.fill == last)) {
            painter.setBrush(colour(cell.fill));
            last = cell.fill;
        }
        for (size_t i = 0; i < 4; ++i) corners[i] = point(cell.corners[i]);
        painter.drawPolygon(corners, 4);
    }

    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    lines(painter, d.frontFrame);
    lines(painter, d.axes);

    const QFont normal = painter.font();
    QFont bold = normal;
    bold.setBold(true);
    for (const SurfaceLabel& l : d.labels) {
        painter.setFont(l.caption ? bold : normal);
        const QString text = QString::fromStdString(l.text);
        const QFontMetricsF fm(painter.font());
        const QRectF box(0, 0, fm.horizontalAdvance(text), fm.height());
        // labelOffset shifts the label's top-left corner by an amount based on the box's width and
        // height, according to the label's horizontal and vertical setting.
        const QPointF at(l.at.x + labelOffset(l.horizontal, box.width()),
                         l.at.y + labelOffset(l.vertical, box.height()));
        painter.drawText(box.translated(at), Qt::AlignLeft | Qt::AlignTop, text);
    }
    painter.restore();
}

bool renderSurface(QPaintDevice& device, const Surface3D& surface, QSize size) {
    QPainter painter(&device);
    // Returns false if the device cannot be painted on; otherwise it returns the result of end().
    if (!painter.isActive()) return false;
    paintSurface(painter, SurfaceProjection(surface, size.width(), size.height()).drawing());
    return painter.end();
}

}  // namespace tarnwick
