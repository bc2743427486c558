// Linked with a shared library that is not where the loader looks once the
// program stands in hostsim's program directory: it cannot start.
int HostsimProbeValue();

int main() {
  return HostsimProbeValue() == 7 ? 0 : 1;
}
