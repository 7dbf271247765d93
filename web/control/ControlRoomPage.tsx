import { useEffect } from "react";

export default function ControlRoomPage() {
  useEffect(() => {
    document.title = "TaveluneLive — Régie";
  }, []);
  return <main className="p-6 font-display text-xl">Régie</main>;
}
