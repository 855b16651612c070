#ifndef FACETRON_TOOLS_STLWRITER_H
#define FACETRON_TOOLS_STLWRITER_H

#include <facetron/Facetron.h>

#include <cstdio>

// Writes the triangles of a triangulation as one ASCII STL solid, which every mesh viewer reads.
class StlWriter : public Facetron::OutputTriangleCallback {
public:
    // Opens the file; ok() tells whether that worked.
    StlWriter(const char* path, const char* solidName);
    ~StlWriter();
    StlWriter(const StlWriter&) = delete;
    StlWriter& operator=(const StlWriter&) = delete;

    bool ok() const { return file_ != nullptr; }
    int triangles() const { return triangles_; }

    // Adds every face of the body, moved by offset so that several bodies sit side by side.
    void add(const Facetron::Body& body, const Facetron::Vector3d& offset);

    void outputTriangle(Facetron::Edge* const* edges, int count) override;
    void outputTriStrip(Facetron::Edge* const* edges, int count, bool flag) override;

private:
    void facet(const Facetron::Point3d& a, const Facetron::Point3d& b, const Facetron::Point3d& c);

    std::FILE* file_;
    const char* name_;
    Facetron::Vector3d offset_;
    int triangles_ = 0;
};

#endif
