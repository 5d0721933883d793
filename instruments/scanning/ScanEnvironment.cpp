#include "instruments/scanning/ScanEnvironment.h"

juce::File scannerHelperFile()
{
    // JUCE finds the file of the module that holds its own code, which is this one.
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("SonolumePluginScanner");
}

ScanEnvironment ScanEnvironment::standard()
{
    ScanEnvironment environment;
    environment.physicalCores = [] { return juce::SystemStats::getNumPhysicalCpus(); };
    environment.searchPath = [] (juce::AudioPluginFormat& format) { return format.getDefaultLocationsToSearch(); };
    environment.helperFile = scannerHelperFile();
    environment.clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
    return environment;
}

ScanEnvironment& ScanEnvironment::current()
{
    static ScanEnvironment environment = standard();
    return environment;
}
