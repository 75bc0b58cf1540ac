# Read by ctest in every suite's folder after the suite's tests are found. The tests that take
# longest start first: with only a few cores, one of them started last would run on alone while
# the others sit idle. Only the order changes; a name a folder does not hold is passed over.
# Each name with its cost, the seconds it took in the slower of the two passes (normal or
# sanitizer) on a loaded machine: only their order counts. Rewrite it from a run's times when
# the longest tests change (a test missing here runs after every one listed).
set(qv7_long_tests
    Projects/HostFlowAccuracy.EveryGridCellIsAcceptedByItsSumAndTheAnalysisBand/two_crossings 166
    Seeds/InvariantShard.GeneratedCrossingsKeepEveryInvariantButTheListedOnes/2 144
    OpenRunSaveModesTest.WithPicturesGivesTheSameProjectAndResultFiles 100
    Projects/HostFlowAccuracy.EveryGridCellIsAcceptedByItsSumAndTheAnalysisBand/AOP_crossings 98
    FullReportRun.TwoConcurrentRunsOfOneProjectEachWriteTheWholeDocument 96
    BrokenBackDrownedRunoutFoundTest.ThePipesHeadwaterIsTheCrossingsUnderEveryOption 89
    VerificationRunTest.AmbientSettingsChangeNoStoredCaseResult 83
    GeneratedCrossings.HostAnswersAreAcceptedByTheirSumAndTheAnalysisBand 82
    OpenRunSaveStateTest.ASecondPassOverAnEmbeddedBarrelChangesNothing 74
    Seeds/InvariantShard.GeneratedCrossingsKeepEveryInvariantButTheListedOnes/3 65
    OptimizeBarrelTest.AWholeSearchAndASizeThatPassesAtOnce 60
    DeviationHandChecks.flow_split_check 55
    DeviationHandChecks.outlet_control_check 50
    ProfileRerunBlockTest.ARerunLeavesEveryMemberOfTheBlockButThePlotsOwn 49
    ShapeTables.MatchTheirScript 49
    crossing_known_deviations 44
    Seeds/InvariantShard.GeneratedCrossingsKeepEveryInvariantButTheListedOnes/0 35
    DatumShiftTest.HeadwatersMoveWithTheDatumAndFlowsStayInGeneratedCrossings 35
    TableKill.EveryFileIsOldOrNewWholeAfterAKillAndTheNextRunCompletesIt 33
    Projects/HostFlowAccuracy.HostRequestsAreAcceptedByTheirSumAndTheAnalysisBand/two_crossings 28
    FullReportRun.BothExamplesPrintEveryWordWholeAndNumberEveryPage 28
    Projects/HostFlowAccuracy.EveryGridCellIsAcceptedByItsSumAndTheAnalysisBand/one_pipe 27
    AopAlignGalleryTest.TheShearSearchRunsToItsEndWithTheRealTimer 27
    OrderCheckTest.ADepressedInletBetweenTwoTapersKeepsItsFlowInAFoundCrossing 26
    ProfileRerunStateTest.AnAnalysisAfterProfileRerunsIsTheFirstAnalysis 24
    ReportDocumentsTest.CulvertReportSectionsOfTheExampleBecomeADocument 24
    DeviationHandChecks.inlet_control_check 23
    ProfileRerunTest.EachCulvertsProfileKeepsTheCrossingHeadwaters 23
    UsuSwitchFoundTest.HeadwaterRisesWhereTheOutletFillsUnderEveryOption 23
    FullReportRun.GenerateWritesTheDocumentRemovesTheScriptAndOpensNothing 21
    DeviationHandChecks.embedded_check 20
    installed_tree 20
    BrokenBackPressureFoundTest.AFilledBarrelLosesByFrictionUnderEveryOptionInAFoundCrossing 18
    OvertoppingPointFoundTest.LiesBetweenTheRowsUnderAndOverTheCrestInFoundCrossings 17
    AopReportDocuments.TheExamplesSectionsBecomeADocumentWithTheFourSlicePlots 17
    FullReportRun.ALinkOrAFileInTheWayIsLeftAloneWithStatusThree 16
    Projects/HostFlowAccuracy.HostRequestsAreAcceptedByTheirSumAndTheAnalysisBand/AOP_crossings 15
    ResultKill.ResultFilesAreAlwaysAllOldOrAllNewAndWhole 14
    Seeds/InvariantShard.GeneratedCrossingsKeepEveryInvariantButTheListedOnes/1 11
    BrokenBackCrownFoundTest.TheRatingRisesSmoothlyAcrossTheBandUnderEveryOption 11
    BatchStreams.DrawingModesWithoutARuntimeFolderPrintNoNoticeAndNameTheirDocument 11
    OptimizeBarrelTest.TheVelocityOptionGivesUpAtTheNinthTrial 11
    AlignPageTest.TheChannelBoxAndItsEdits 11
    HostAnswerCheck.HoldsAWrittenGridAndRefusesAWrongFlow 10
    StoredBarrelSearch.EndsOnTheSmallestBarrelThatMeetsTheCriteria 9
    FixtureRoundTrip.TypedTextsReadBackAsTheFirstSaveWroteThem 9
    CommandLineTable.EveryFormTheParserReadsStillRuns 9
    WizardKeysTest.TheReachDataGridKeepsWhatIsTypedWithEnter 9
    BrokenBackDrownedRunoutFoundTest.ASegmentNearTheCriticalSlopeKeepsOneAnswer 9
    WizardKeysTest.TabCommitsAndMovesWithoutOpeningAList 9
    PoolAboveTailwater.HeadwaterStandsAtOrAboveTheTailwaterAtEveryPositiveFlow 8
    LayerOrder.NoIncludeCycleInsideALayer 8)
while(qv7_long_tests)
  list(POP_FRONT qv7_long_tests name cost)
  set_tests_properties("${name}" PROPERTIES COST ${cost})
endwhile()
