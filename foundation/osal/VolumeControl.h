#pragma once

#include "foundation/osal/MountTable.h"

#include <map>

namespace osal
{
// The requests that give a volume back to the system before its medium is taken out, made in this
// order by one caller at a time:
//     const int handle = control.open(volume, readOnly); // invalidHandle: getLastError() tells why
//     if (control.lock(handle) && control.dismount(handle) && control.allowRemoval(handle))
//         control.eject(handle);
//     control.close(handle);
class VolumeControl
{
public:
    static constexpr int invalidHandle = -1;

    virtual ~VolumeControl() = default;

    virtual int open(const MountedVolume& volume, bool readOnly) = 0;
    // The system's error number of the last open that failed.
    virtual int getLastError() const = 0;
    // Refused while files are open on the volume.
    virtual bool lock(int handle) = 0;
    virtual bool dismount(int handle) = 0;
    virtual bool allowRemoval(int handle) = 0;
    virtual bool eject(int handle) = 0;
    virtual bool close(int handle) = 0;
};

// The Linux form. lock writes pending data and unmounts the mount point, a busy volume counting as a
// refusal (without the privilege to unmount, "udisksctl unmount -b DEVICE" does it); dismount tells
// whether that unmount happened; allowRemoval unlocks an optical drive's door; eject detaches a loop
// device, ejects an optical disc, or powers any other drive off ("udisksctl power-off -b DEVICE").
class SystemVolumeControl : public VolumeControl
{
public:
    ~SystemVolumeControl() override;

    int open(const MountedVolume& volume, bool readOnly) override;
    int getLastError() const override { return lastError; }
    bool lock(int handle) override;
    bool dismount(int handle) override;
    bool allowRemoval(int handle) override;
    bool eject(int handle) override;
    bool close(int handle) override;

private:
    struct OpenVolume
    {
        MountedVolume volume;
        int deviceDescriptor = -1; // an optical drive's, for its requests
        bool unmounted = false;
    };
    OpenVolume* find(int handle);

    std::map<int, OpenVolume> volumes;
    int nextHandle = 0;
    int lastError = 0;
};
} // namespace osal
