#ifndef FACETRON_HOST_DB_TSDBKERNELBODY_H
#define FACETRON_HOST_DB_TSDBKERNELBODY_H

#include "platform/host/db/TsDbEntity.h"

class TsGiWorldDraw;

// The solid kernel's body and entity types. The database holds bodies only through these
// pointers; what can be done with them comes from the kernel through TsDbKernelOps.
class BODY;
class ENTITY;

// What the solid entities need from the kernel. The kernel layer installs them once
// (tsdbSetKernelOps); until then solids can hold no body and the operations that need one
// answer eNoKernel.
struct TsDbKernelOps {
    // A deep copy, or null when it fails.
    BODY* (*copyBody)(const BODY* body);
    void (*deleteBody)(BODY* body);
    // Applies the transform to the body's geometry; false when the kernel refuses it.
    bool (*transformBody)(BODY* body, const TsGeMatrix3d& transform);
    // Draws the body's edges (and isolines) into the context.
    void (*drawBody)(const BODY* body, TsGiWorldDraw* draw);
    // The subentity (edge 2 or face 1, with its index in the body) of one of the body's
    // entities; (0, 0) when it is not the body's.
    TsDbSubentId (*internalSubentId)(const BODY* body, const ENTITY* entity);
    // Frees the kernel's records of past operations.
    void (*deleteBulletins)();
};

// Installs the kernel operations (copied); null uninstalls them.
void tsdbSetKernelOps(const TsDbKernelOps* ops);
// The installed operations, or null.
const TsDbKernelOps* tsdbKernelOps();

// What the three solid entities share: one kernel body, owned.
class TsDbKernelBodyEntity : public TsDbEntity {
public:
    TSRX_DECLARE_MEMBERS(TsDbKernelBodyEntity)

    ~TsDbKernelBodyEntity() override;

    // The body the entity holds (still the entity's), or null.
    BODY* body() const { return mBody; }
    // Makes body the entity's and hands the body it held before back to the caller, who owns
    // it from then on; setBody(nullptr) empties the entity without deleting anything.
    BODY* setBody(BODY* body);
    // The subentity of one of the body's entities (see TsDbKernelOps).
    TsDbSubentId internalSubentId(const ENTITY* entity) const;

    // The body's geometry transformed; eNoKernel without kernel operations (a solid without
    // a body transforms trivially).
    Tesk::ErrorStatus transformBy(const TsGeMatrix3d& transform) override;
    // Through the kernel's drawing of the body.
    bool worldDraw(TsGiWorldDraw* draw) override;

protected:
    TsDbKernelBodyEntity() = default;
    // Copies the body with the kernel; without kernel operations the copy holds none.
    TsDbKernelBodyEntity(const TsDbKernelBodyEntity& other);

private:
    BODY* mBody = nullptr;
};

// A solid.
class TsDb3dSolid : public TsDbKernelBodyEntity {
public:
    TSDB_DECLARE_MEMBERS(TsDb3dSolid)
    TsDb3dSolid() = default;
};

// A body: any kernel body, sheets and wires included.
class TsDbBody : public TsDbKernelBodyEntity {
public:
    TSDB_DECLARE_MEMBERS(TsDbBody)
    TsDbBody() = default;
};

// A region: a planar sheet body.
class TsDbRegion : public TsDbKernelBodyEntity {
public:
    TSDB_DECLARE_MEMBERS(TsDbRegion)
    TsDbRegion() = default;
};

#endif
