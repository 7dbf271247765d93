// Giving the page back between slices of a long job.

type Scheduler = { yield?: () => Promise<void> };

/**
 * The next task: the scheduler's yield where the engine has one, else a message to ourselves.
 * Not a zero timeout, which the engine stretches to 4 ms once timeouts nest.
 */
export function nextTask(): Promise<void> {
  const scheduler = (globalThis as { scheduler?: Scheduler }).scheduler;
  if (scheduler?.yield) return scheduler.yield();
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}
