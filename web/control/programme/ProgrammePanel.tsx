export function ProgrammePanel() {
  return <aside aria-label="Programme et bibliothèque" className="glass min-h-0" />;
}
