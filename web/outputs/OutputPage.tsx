import { useEffect } from "react";
import type { OutputKind } from "../shell/rooms";

export default function OutputPage({ kind }: { kind: OutputKind }) {
  useEffect(() => {
    document.title = `TaveluneLive — ${kind}`;
  }, [kind]);
  return <main data-output-kind={kind} />;
}
