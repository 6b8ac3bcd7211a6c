#pragma once

class ICaseLibraryComponent;
class IComputerTrackLibraryComponent;
class IMixComponent;
class IMixLibraryComponent;
class ITrackLibraryComponent;

// A library's tab frame with its track, mix and case views. Message thread only.
class ILibraryComponent
{
public:
    virtual ~ILibraryComponent() = default;

    virtual void setMixComponent(IMixComponent* mixPanel) = 0;
    virtual void deleteSelected() = 0;
    virtual bool canDeleteSelected() = 0;

    virtual ITrackLibraryComponent* getTrackLibraryComponent() = 0;
    virtual IMixLibraryComponent* getMixLibraryComponent() = 0;
    virtual ICaseLibraryComponent* getCaseLibraryComponent() = 0;
};

// The computer library's holder: its frame and the computer track view in it.
class IComputerLibraryHolderComponent
{
public:
    virtual ~IComputerLibraryHolderComponent() = default;

    virtual ILibraryComponent* getLibraryComponent() = 0;
    virtual IComputerTrackLibraryComponent* getTrackLibraryComponent() = 0;
};

// The device library's holder, the permanent listener to volume changes.
class IDeviceLibraryHolderComponent
{
public:
    virtual ~IDeviceLibraryHolderComponent() = default;

    // Looks for the device once, at start-up.
    virtual void checkDevice() = 0;
    // Opens (true) or closes (false) the device library; nothing when the value equals the holder's
    // state. Called on the message thread, and from the firmware job's thread once disconnected.
    virtual void setDeviceConnected(bool connected) = 0;
    // Joins (true) or leaves (false) the volume-change listeners.
    virtual void setListeningForVolumeChanges(bool listening) = 0;
    // The device library's frame; null while no device library is open.
    virtual ILibraryComponent* getLibraryComponent() = 0;
};
