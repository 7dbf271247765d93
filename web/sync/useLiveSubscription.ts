// React binding of `LiveSubscription` for output pages, the stage display and the remote.
import { useCallback, useEffect, useRef, useState } from "react";
import type { Command } from "./commands";
import {
  initialLiveSnapshot,
  LiveSubscription,
  type LiveSnapshot,
  type ReadingRole,
} from "./liveSubscription";
import type { SyncClient } from "./syncClient";

export type LiveBinding = LiveSnapshot & { send: (command: Command) => void };

export function useLiveSubscription(
  role: ReadingRole,
  createClient?: (role: ReadingRole) => SyncClient,
): LiveBinding {
  const [snapshot, setSnapshot] = useState<LiveSnapshot>(initialLiveSnapshot);
  const current = useRef<LiveSubscription | undefined>(undefined);
  const factory = useRef(createClient);

  useEffect(() => {
    const subscription = new LiveSubscription(role, factory.current);
    current.current = subscription;
    const off = subscription.subscribe(() => setSnapshot(subscription.snapshot));
    subscription.start();
    setSnapshot(subscription.snapshot);
    return () => {
      off();
      subscription.stop();
      if (current.current === subscription) current.current = undefined;
    };
  }, [role]);

  const send = useCallback((command: Command) => current.current?.send(command), []);
  return { ...snapshot, send };
}
