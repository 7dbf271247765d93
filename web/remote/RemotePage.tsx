import { useEffect, useState } from "react";
import { inNativeApp } from "../shell/rooms";
import { resolveServerBase } from "../sync/serverBase";
import { RemoteScreen } from "./RemoteScreen";
import { ServerAddressScreen } from "./ServerAddressScreen";

/** The phone remote; inside the native app it first asks where the local relay is. */
export default function RemotePage() {
  // Storing an address reloads the page, so the choice holds for the page's life.
  const [needsAddress] = useState(() => inNativeApp() && resolveServerBase() === "");
  useEffect(() => {
    document.title = "TaveluneLive — Télécommande";
  }, []);
  return needsAddress ? <ServerAddressScreen /> : <RemoteScreen />;
}
