// The shared library that hostsim_probe_needs_lib cannot find at run time.
int HostsimProbeValue() {
  return 7;
}
