#ifndef FACETRON_HOST_DB_TSDBSERVICES_H
#define FACETRON_HOST_DB_TSDBSERVICES_H

class TsDbDatabase;

// The host's services object: which database commands work on.
class TsDbHostServices {
public:
    TsDbDatabase* workingDatabase() const { return mWorking; }
    void setWorkingDatabase(TsDbDatabase* database) { mWorking = database; }

private:
    TsDbDatabase* mWorking = nullptr;
};

// The process-wide services object; never null. A database that is deleted while it is the
// working database stops being it.
extern TsDbHostServices* const s_pServices;

// Frees what the solid kernel keeps about the operations since the last call (its undo
// records); the host calls it after a batch of kernel work. Does nothing while no kernel is
// attached (see TsDbKernelBody.h).
void tsdbAcisDeleteModelerBulletins();

#endif
