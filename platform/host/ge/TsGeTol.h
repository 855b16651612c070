#ifndef FACETRON_HOST_GE_TSGETOL_H
#define FACETRON_HOST_GE_TSGETOL_H

// The two tolerances of the host's geometry library: points closer than equalPoint are the same
// point; vectors whose difference (or whose cross product, for directions) is shorter than
// equalVector are the same vector.
class TsGeTol {
public:
    TsGeTol() = default;
    TsGeTol(double point, double vector) : mEqualPoint(point), mEqualVector(vector) {}

    double equalPoint() const { return mEqualPoint; }
    double equalVector() const { return mEqualVector; }
    void setEqualPoint(double value) { mEqualPoint = value; }
    void setEqualVector(double value) { mEqualVector = value; }

private:
    double mEqualPoint = 1e-10;
    double mEqualVector = 1e-12;
};

// Process-wide settings of the geometry library. gTol is the default tolerance of every
// comparison and normalisation that is not given one.
struct TsGeContext {
    static TsGeTol gTol;
};

#endif
