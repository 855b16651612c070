#ifndef FACETRON_HLR_ORVCAPTURE_H
#define FACETRON_HLR_ORVCAPTURE_H

// The capture pipeline: draw contexts whose primitives display nothing but turn what an entity
// draws into kernel edges, wires and sheets, gathered into one body for the entity's record.
// Each captured kernel entity is entered in the record's subentity map with the selection
// marker current when it was drawn.

#include <map>

#include "hlr/OrvHiddenLineBase.h"
#include "platform/host/gi/TsGiDraw.h"

class OrvCaptureDraw;

// Declares a capture class's runtime members: its class pointer is set when the module
// registers, else found in the class dictionary by name.
#define ORV_DECLARE_CAPTURE_MEMBERS(CLASS) \
    static TsRxClass* gpDesc;              \
    static TsRxClass* desc();              \
    TsRxClass* isA() const override;       \
    static TsRxObject* create();

// The primitives, shared by the world and the viewport geometry.
class OrvCaptureGeometry {
public:
    explicit OrvCaptureGeometry(OrvCaptureDraw* owner) : mOwner(owner) {
        mStack.append(TsGeMatrix3d());
    }

    TsGeMatrix3d top() const { return mStack[mStack.length() - 1]; }
    bool push(const TsGeMatrix3d& matrix);
    bool pushNormal(const TsGeVector3d& normal);
    bool pop();
    int depth() const { return mStack.length(); }

    void circle(const TsGePoint3d& center, double radius, const TsGeVector3d& normal);
    void circle3(const TsGePoint3d& p1, const TsGePoint3d& p2, const TsGePoint3d& p3);
    void arc(const TsGePoint3d& center, double radius, const TsGeVector3d& normal,
             const TsGeVector3d& startVector, double sweep, TsGiArcType type);
    void arc3(const TsGePoint3d& start, const TsGePoint3d& point, const TsGePoint3d& end,
              TsGiArcType type);
    void polyline(std::uint32_t n, const TsGePoint3d* points, std::int32_t baseMarker);
    void polygon(std::uint32_t n, const TsGePoint3d* points);
    void mesh(std::uint32_t rows, std::uint32_t columns, const TsGePoint3d* points,
              const TsGiEdgeData* edgeData);
    void shell(std::uint32_t numVertices, const TsGePoint3d* vertices, std::uint32_t faceListSize,
               const std::int32_t* faceList, const TsGiEdgeData* edgeData);
    void pline(const TsDbPolyline& polyline);
    bool draw(TsGiDrawable* drawable);

private:
    // Points, vectors and radii mapped by the top of the stack (already world values).
    void circleWorld(const position& c, double r, const unit_vector& n);
    void arcWorld(const position& c, double r, const unit_vector& n, const vector& start,
                  double sweep, TsGiArcType type);
    // A face of up to four points through the face builder; a rejected quadrilateral is split.
    void buildFace(const TsGePoint3d* p, const bool* visible, int n, bool hole);

    OrvCaptureDraw* mOwner;
    TsArray<TsGeMatrix3d> mStack{0, 8};
};

// The host geometry interface answered by a capture: every primitive is forwarded to it and
// answers false (nothing was drawn on a screen). The world and the viewport geometry differ only
// in their host base and in a primitive or two of their own.
template <class Base>
class OrvForwardingGeometry : public Base {
public:
    explicit OrvForwardingGeometry(OrvCaptureDraw* owner) : mCapture(owner) {}

    TsGeMatrix3d getModelToWorldTransform() const override { return mCapture.top(); }
    TsGeMatrix3d getWorldToModelTransform() const override { return mCapture.top().inverse(); }
    bool pushModelTransform(const TsGeVector3d& normal) override {
        return mCapture.pushNormal(normal);
    }
    bool pushModelTransform(const TsGeMatrix3d& matrix) override { return mCapture.push(matrix); }
    bool popModelTransform() override { return mCapture.pop(); }
    bool circle(const TsGePoint3d& c, double r, const TsGeVector3d& n) override {
        mCapture.circle(c, r, n);
        return false;
    }
    bool circle(const TsGePoint3d& p1, const TsGePoint3d& p2, const TsGePoint3d& p3) override {
        mCapture.circle3(p1, p2, p3);
        return false;
    }
    bool circularArc(const TsGePoint3d& c, double r, const TsGeVector3d& n,
                     const TsGeVector3d& start, double sweep, TsGiArcType type) override {
        mCapture.arc(c, r, n, start, sweep, type);
        return false;
    }
    bool circularArc(const TsGePoint3d& s, const TsGePoint3d& p, const TsGePoint3d& e,
                     TsGiArcType type) override {
        mCapture.arc3(s, p, e, type);
        return false;
    }
    bool polyline(std::uint32_t n, const TsGePoint3d* points, const TsGeVector3d*,
                  std::int32_t baseSubEntMarker) override {
        mCapture.polyline(n, points, baseSubEntMarker);
        return false;
    }
    bool polygon(std::uint32_t n, const TsGePoint3d* points) override {
        mCapture.polygon(n, points);
        return false;
    }
    bool mesh(std::uint32_t rows, std::uint32_t columns, const TsGePoint3d* points,
              const TsGiEdgeData* edgeData) override {
        mCapture.mesh(rows, columns, points, edgeData);
        return false;
    }
    bool shell(std::uint32_t nv, const TsGePoint3d* v, std::uint32_t fls, const std::int32_t* fl,
               const TsGiEdgeData* edgeData) override {
        mCapture.shell(nv, v, fls, fl, edgeData);
        return false;
    }
    bool text(const TsGePoint3d&, const TsGeVector3d&, const TsGeVector3d&, double, double, double,
              const char*) override {
        return false;
    }
    bool xline(const TsGePoint3d&, const TsGePoint3d&) override { return false; }
    bool ray(const TsGePoint3d&, const TsGePoint3d&) override { return false; }
    bool pline(const TsDbPolyline& polyline, std::uint32_t, std::uint32_t) override {
        mCapture.pline(polyline);
        return false;
    }
    bool draw(TsGiDrawable* drawable) override { return mCapture.draw(drawable); }

    OrvCaptureGeometry& capture() { return mCapture; }

protected:
    OrvCaptureGeometry mCapture;
};

class OrvCustomWorldGeometry : public OrvForwardingGeometry<TsGiWorldGeometry> {
public:
    ORV_DECLARE_CAPTURE_MEMBERS(OrvCustomWorldGeometry)
    explicit OrvCustomWorldGeometry(OrvCaptureDraw* owner = nullptr)
        : OrvForwardingGeometry(owner) {}

    bool worldLine(const TsGePoint3d points[2]) override {
        mCapture.polyline(2, points, -1);
        return false;
    }
};

class OrvCustomViewportGeometry : public OrvForwardingGeometry<TsGiViewportGeometry> {
public:
    ORV_DECLARE_CAPTURE_MEMBERS(OrvCustomViewportGeometry)
    explicit OrvCustomViewportGeometry(OrvCaptureDraw* owner = nullptr)
        : OrvForwardingGeometry(owner) {}

    // Eye-space primitives are view decorations: nothing to hide or be hidden by.
    bool polylineEye(std::uint32_t, const TsGePoint3d*) override { return false; }
    bool polygonEye(std::uint32_t, const TsGePoint3d*) override { return false; }
};

class OrvCustomSubEntityTraits : public TsGiSubEntityTraits {
public:
    ORV_DECLARE_CAPTURE_MEMBERS(OrvCustomSubEntityTraits)
    OrvCustomSubEntityTraits();

    void setColor(std::uint16_t c) override { mColor = static_cast<short>(c); }
    void setTrueColor(std::uint32_t c) override { mTrueColor = c; }
    void setLayer(TsDbObjectId id) override { mLayer = id; }
    void setLineType(TsDbObjectId id) override { mLinetype = id; }
    void setSelectionMarker(std::int32_t m) override { mMarker = m; }
    void setFillType(TsGiFillType f) override { mFill = f; }
    void setLineWeight(int w) override { mLineWeight = w; }
    void setLineTypeScale(double s) override { mLinetypeScale = s; }
    void setThickness(double t) override { mThickness = t; }
    void setPlotStyleName(TsDbObjectId id) override { mPlotStyle = id; }
    std::uint16_t color() const override { return static_cast<std::uint16_t>(mColor); }
    std::uint32_t trueColor() const override { return mTrueColor; }
    TsDbObjectId layerId() const override { return mLayer; }
    TsDbObjectId lineTypeId() const override { return mLinetype; }
    std::int32_t selectionMarker() const override { return mMarker; }
    TsGiFillType fillType() const override { return static_cast<TsGiFillType>(mFill); }
    int lineWeight() const override { return mLineWeight; }
    double lineTypeScale() const override { return mLinetypeScale; }
    double thickness() const override { return mThickness; }
    TsDbObjectId plotStyleNameId() const override { return mPlotStyle; }

private:
    short mColor = 0;
    TsDbObjectId mLayer;
    TsDbObjectId mLinetype;
    int mMarker = 0;
    int mFill = kTsGiFillAlways;
    std::uint32_t mTrueColor = 0xC0000000u;
    int mLineWeight = -1;
    double mLinetypeScale = 1.0;
    double mThickness = 0;
    TsDbObjectId mPlotStyle;
};

class OrvCustomContext : public TsGiContext {
public:
    ORV_DECLARE_CAPTURE_MEMBERS(OrvCustomContext)
    bool isPsOut() const override { return false; }
    bool isPlotGeneration() const override { return false; }
    TsDbDatabase* database() const override;
    bool isBoundaryClipping() const override { return false; }
    std::uint32_t byBlockTrueColor() const override { return 0xC2000000u; }
    TsDbObjectId byBlockLinetype() const override { return TsDbObjectId(); }
};

class OrvCustomViewport : public TsGiViewport {
public:
    ORV_DECLARE_CAPTURE_MEMBERS(OrvCustomViewport)
    explicit OrvCustomViewport(const TsDbViewport* viewport = nullptr) : mViewport(viewport) {}

    void getModelToEyeTransform(TsGeMatrix3d&) const override {}
    void getEyeToModelTransform(TsGeMatrix3d&) const override {}
    void getWorldToEyeTransform(TsGeMatrix3d&) const override {}
    void getEyeToWorldTransform(TsGeMatrix3d&) const override {}
    bool isPerspective() const override;
    bool doPerspective(TsGePoint3d&) const override { return true; }
    bool doInversePerspective(TsGePoint3d&) const override { return true; }
    void getNumPixelsInUnitSquare(const TsGePoint3d&, TsGePoint2d&) const override {}
    void getCameraLocation(TsGePoint3d& location) const override;
    void getCameraTarget(TsGePoint3d& target) const override;
    void getCameraUpVector(TsGeVector3d& up) const override;
    std::int32_t viewportId() const override;
    std::int32_t windowId() const override { return viewportId(); }
    void getViewportDcCorners(TsGePoint2d&, TsGePoint2d&) const override {}
    bool getFrontAndBackClipValues(bool& clipFront, bool& clipBack, double& front,
                                   double& back) const override;
    double linetypeScaleMultiplier() const override { return 1.0; }
    double linetypeGenerationCriteria() const override { return 1.0; }
    bool layerVisible(const TsDbObjectId&) const override { return true; }
    TsGeVector3d viewDir() const override;

private:
    const TsDbViewport* mViewport;
};

// What both capture contexts hold: the captured entities and the objects they hand out.
class OrvCaptureDraw {
public:
    OrvCaptureDraw(std::map<ENTITY*, int>* subentMap) : mSubentMap(subentMap) {}
    virtual ~OrvCaptureDraw();
    OrvCaptureDraw(const OrvCaptureDraw&) = delete;
    OrvCaptureDraw& operator=(const OrvCaptureDraw&) = delete;

    // Capturing (the current selection marker is recorded in the map).
    void captureEdge(EDGE* edge);
    void captureBody(BODY* body);
    void captureSubtracted(BODY* body);
    int currentMarker() const { return mTraits.selectionMarker(); }
    OrvCustomSubEntityTraits& traits() { return mTraits; }
    std::map<ENTITY*, int>* subentMap() const { return mSubentMap; }
    // Where the face builder puts the edges of invisible face sides.
    ENTITY_LIST& markedList() { return mMarked; }

    // Gathers everything captured into one body (null when nothing was captured) and hands the
    // marked entities to markedEdges.
    BODY* collect(ENTITY_LIST& markedEdges);

    int numCapturedEdges() const { return mEdges.count(); }
    int numCapturedBodies() const { return mBodies.count(); }
    int numSubtracted() const { return mSubtracted.count(); }

protected:
    ENTITY_LIST mEdges;
    ENTITY_LIST mBodies;
    ENTITY_LIST mSubtracted;
    ENTITY_LIST mSpare;
    ENTITY_LIST mMarked;
    mutable OrvCustomSubEntityTraits mTraits;
    mutable OrvCustomContext mContext;
    double mDeviation = 0.1;
    std::map<ENTITY*, int>* mSubentMap;
    std::map<EDGE*, int> mEdgeMarkers;
};

class OrvCustomWorldDraw : public TsGiWorldDraw, public OrvCaptureDraw {
public:
    ORV_DECLARE_CAPTURE_MEMBERS(OrvCustomWorldDraw)
    explicit OrvCustomWorldDraw(std::map<ENTITY*, int>* subentMap = nullptr)
        : OrvCaptureDraw(subentMap), mGeometry(this) {}

    TsGiRegenType regenType() const override { return kTsGiForExplode; }
    bool regenAbort() const override { return false; }
    TsGiSubEntityTraits& subEntityTraits() const override { return mTraits; }
    TsGiGeometry* rawGeometry() const override { return &mGeometry; }
    bool isDragging() const override { return false; }
    double deviation(TsGiDeviationType, const TsGePoint3d&) const override { return mDeviation; }
    std::uint32_t numberOfIsolines() const override {
        return static_cast<std::uint32_t>(mIsolines);
    }
    TsGiContext* context() override { return &mContext; }
    TsGiWorldGeometry& geometry() const override { return mGeometry; }

private:
    mutable OrvCustomWorldGeometry mGeometry;
    int mIsolines = 1;
};

class OrvCustomViewportDraw : public TsGiViewportDraw, public OrvCaptureDraw {
public:
    ORV_DECLARE_CAPTURE_MEMBERS(OrvCustomViewportDraw)
    explicit OrvCustomViewportDraw(const TsDbViewport* viewport = nullptr,
                                   std::map<ENTITY*, int>* subentMap = nullptr)
        : OrvCaptureDraw(subentMap),
          mGeometry(this),
          mViewport(viewport),
          mViewportObject(viewport) {}

    TsGiRegenType regenType() const override { return kTsGiForExplode; }
    bool regenAbort() const override { return false; }
    TsGiSubEntityTraits& subEntityTraits() const override { return mTraits; }
    TsGiGeometry* rawGeometry() const override { return &mGeometry; }
    bool isDragging() const override { return false; }
    double deviation(TsGiDeviationType, const TsGePoint3d&) const override { return mDeviation; }
    std::uint32_t numberOfIsolines() const override { return 1; }
    TsGiContext* context() override { return &mContext; }
    TsGiViewportGeometry& geometry() const override { return mGeometry; }
    TsGiViewport& viewport() const override { return mViewport; }
    TsDbObjectId viewportObjectId() const override;

private:
    mutable OrvCustomViewportGeometry mGeometry;
    mutable OrvCustomViewport mViewport;
    const TsDbViewport* mViewportObject;
};

// The face builder: a body of two to four points (a line wire, a triangle, a planar
// quadrilateral, or the outline of a non-planar one). visible[i] belongs to the edge from point
// i to the next. Edges of invisible sides go to marked; every edge is entered in subentMap
// (when given) with marker. Answers 0 with the body, or 3.
Tesk::ErrorStatus buildFace(const TsGePoint3d* points, const bool* visible, int n,
                            ENTITY_LIST& marked, std::map<ENTITY*, int>* subentMap, int marker,
                            int control, BODY*& body);

// The plane frame of a normal (the drawing-exchange arbitrary-axis rule), origin at the origin.
TsGeMatrix3d arbitraryAxisMatrix(const TsGeVector3d& normal);

#endif
