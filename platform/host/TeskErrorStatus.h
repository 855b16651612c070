#ifndef FACETRON_HOST_TESKERRORSTATUS_H
#define FACETRON_HOST_TESKERRORSTATUS_H

// The status every host operation answers, shared by the host and its modules: 0 is success,
// anything else names what went wrong.
namespace Tesk {

enum ErrorStatus {
    eOk = 0,
    eNotApplicable = 1,    // the object cannot do this (wrong kind of polyline, say)
    eNoBody = 2,           // a conversion made no body
    eInvalidInput = 3,     // the input was rejected or unusable
    eNullObjectId = 5,     // an id that stands for no object
    eWasErased = 6,        // the object was erased or deleted
    eWasOpenForWrite = 7,  // opening refused: someone writes to the object
    eWasOpenForRead = 8,   // opening for write refused: someone reads the object
    eNotOpenForWrite = 9,  // a change needs the object open for write
    eWasNotOpen = 10,      // closing an object that is not open
    eNotThatKindOfClass = 11,
    eNotInDatabase = 12,
    eAlreadyInDb = 13,
    eDuplicateKey = 14,  // a table already holds an entry of that name
    eKeyNotFound = 15,
    eDegenerateGeometry = 20,
    eCannotScaleNonUniformly = 21,
    eInvalidIndex = 22,
    eSelfReference = 23,  // a block that would contain itself
    eFileNotFound = 30,
    eFileError = 31,   // a drawing file could not be read or written
    eBadDxfFile = 32,  // a drawing file is not valid drawing-exchange data
    eNoKernel = 40,    // a solid needs kernel operations that nobody installed
    eCircleEdgeFailed = 150,
    eUserBreak = 180,
};

}  // namespace Tesk

#endif
