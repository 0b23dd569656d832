/*
 * Wraps PROJ for the geo code. utmCrsFor picks a UTM EPSG code from a position. Projection::create
 * checks that a named system is projected with a length unit, records its meters per unit, and
 * builds a transform from WGS 84 whose axes are put in longitude/easting-first order; Impl owns
 * that transform together with its context. forward and inverse run the transform over a whole
 * vector in one call and turn failed points into NaN. crsMetersPerUnit makes the same unit check
 * using a context of its own.
 */
#include "geo/projection.h"

#include <proj.h>

#include <cmath>
#include <limits>

namespace tarnwick::geo {

std::string utmCrsFor(LatLon at) {
    // Six-degree zones counted from 180° west: longitude -97.5 gives floor(82.5 / 6) + 1 = 14, so
    // EPSG:32614 north of the equator. Longitude 180 would give 61 and is clamped to 60.
    int zone = static_cast<int>(std::floor((at.lon + 180.0) / 6.0)) + 1;
    if (zone < 1) zone = 1;
    if (zone > 60) zone = 60;
    // Single-digit zones are zero-padded: zone 5 south of the equator gives EPSG:32705.
    return (at.lat >= 0 ? "EPSG:326" : "EPSG:327") + std::string(zone < 10 ? "0" : "") + std::to_string(zone);
}

struct Projection::Impl {
    PJ_CONTEXT* ctx = nullptr;
    PJ* transform = nullptr;  // lon/lat (degrees) -> easting/northing
    // The transform is destroyed before the context it was created in.
    ~Impl() {
        if (transform) proj_destroy(transform);
        if (ctx) proj_context_destroy(ctx);
    }
};

namespace {

// The length unit of the first axis of a projected system, in meters;
// nothing for a system that is not projected or has no length unit.
std::optional<double> projectedUnit(PJ_CONTEXT* ctx, PJ* crs) {
    if (!crs) return std::nullopt;
    const PJ_TYPE type = proj_get_type(crs);
    PJ* projected = nullptr;
    // The clone gives both branches a PJ of their own, which is released at the end.
    if (type == PJ_TYPE_PROJECTED_CRS) {
        projected = proj_clone(ctx, crs);
    } else if (type == PJ_TYPE_COMPOUND_CRS) {
        // Only the first sub-system of a compound system is examined, and it counts only if it is
        // itself projected.
        projected = proj_crs_get_sub_crs(ctx, crs, 0);
        if (projected && proj_get_type(projected) != PJ_TYPE_PROJECTED_CRS) {
            proj_destroy(projected);
            projected = nullptr;
        }
    }
    if (!projected) return std::nullopt;
    std::optional<double> factor;
    if (PJ* cs = proj_crs_get_coordinate_system(ctx, projected)) {
        double conv = 0;
        const char* unitName = nullptr;
        // conv is the first axis unit's factor to meters. Zero, negative or non-finite factors
        // give nothing.
        if (proj_cs_get_axis_count(ctx, cs) >= 2 &&
            proj_cs_get_axis_info(ctx, cs, 0, nullptr, nullptr, nullptr, &conv, &unitName, nullptr, nullptr) &&
            conv > 0 && std::isfinite(conv))
            factor = conv;
        proj_destroy(cs);
    }
    proj_destroy(projected);
    return factor;
}

PJ_CONTEXT* quietContext() {
    PJ_CONTEXT* ctx = proj_context_create();
    // PROJ's own log lines would reach the user's terminal: the caller says
    // what went wrong in its own words.
    proj_log_level(ctx, PJ_LOG_NONE);
    return ctx;
}

}  // namespace

std::unique_ptr<Projection> Projection::create(const std::string& crs, std::string& error) {
    std::unique_ptr<Projection> p(new Projection);
    p->impl_ = std::make_unique<Impl>();
    p->crs_ = crs;
    PJ_CONTEXT* ctx = p->impl_->ctx = quietContext();
    // An empty name never reaches PROJ: with a null target, projectedUnit gives nothing and the
    // error is reported.
    PJ* target = crs.empty() ? nullptr : proj_create(ctx, crs.c_str());
    const std::optional<double> unit = projectedUnit(ctx, target);
    if (target) proj_destroy(target);
    // Returning null destroys `p`, and Impl's destructor releases the context.
    if (!unit) {
        error = "The coordinate system \"" + crs + "\" is not a projected system known here (for example EPSG:32614).";
        return nullptr;
    }
    p->metersPerUnit_ = *unit;
    PJ* raw = proj_create_crs_to_crs(ctx, "EPSG:4326", crs.c_str(), nullptr);
    if (!raw) {
        error = "No transformation from WGS 84 to " + crs + ".";
        return nullptr;
    }
    // Longitude first, easting first, whatever order the systems define.
    p->impl_->transform = proj_normalize_for_visualization(ctx, raw);
    proj_destroy(raw);
    if (!p->impl_->transform) {
        error = "No transformation from WGS 84 to " + crs + ".";
        return nullptr;
    }
    return p;
}

Projection::~Projection() = default;

void Projection::forward(const std::vector<LatLon>& in, std::vector<EastNorth>& out) const {
    out.resize(in.size());
    // Longitude goes into `e` and latitude into `n`, matching the normalised order. PROJ then
    // transforms the vector in place, stepping by sizeof(EastNorth).
    for (size_t i = 0; i < in.size(); ++i) out[i] = {in[i].lon, in[i].lat};
    if (!out.empty())
        proj_trans_generic(impl_->transform, PJ_FWD, &out[0].e, sizeof(EastNorth), out.size(), &out[0].n,
                           sizeof(EastNorth), out.size(), nullptr, 0, 0, nullptr, 0, 0);
    // PROJ marks a point it could not transform with HUGE_VAL; that point and any non-finite
    // result become NaN.
    for (EastNorth& p : out)
        if (!std::isfinite(p.e) || !std::isfinite(p.n) || p.e == HUGE_VAL)
            p = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
}

void Projection::inverse(const std::vector<EastNorth>& in, std::vector<LatLon>& out) const {
    // Works on a copy, leaving `in` untouched. Latitude is read back from `n` and longitude from
    // `e`.
    std::vector<EastNorth> xy = in;
    if (!xy.empty())
        proj_trans_generic(impl_->transform, PJ_INV, &xy[0].e, sizeof(EastNorth), xy.size(), &xy[0].n,
                           sizeof(EastNorth), xy.size(), nullptr, 0, 0, nullptr, 0, 0);
    out.resize(in.size());
    for (size_t i = 0; i < xy.size(); ++i) {
        if (!std::isfinite(xy[i].e) || !std::isfinite(xy[i].n) || xy[i].e == HUGE_VAL)
            out[i] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
        else
            out[i] = {xy[i].n, xy[i].e};
    }
}

std::optional<double> crsMetersPerUnit(const std::string& crs) {
    if (crs.empty()) return std::nullopt;
    // Every call makes and destroys its own context, so it shares nothing with a Projection.
    PJ_CONTEXT* ctx = quietContext();
    PJ* target = proj_create(ctx, crs.c_str());
    const std::optional<double> unit = projectedUnit(ctx, target);
    if (target) proj_destroy(target);
    proj_context_destroy(ctx);
    return unit;
}

}  // namespace tarnwick::geo
